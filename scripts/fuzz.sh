#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each for SECONDS
# (default 60), starting from the checked-in corpus; new inputs go to build-fuzz/corpus-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
# libFuzzer comes with clang's runtime.
if ! command -v clang++ >/dev/null || ! dpkg-query -W -f='${Status}' libclang-rt-14-dev 2>/dev/null | grep -q "ok installed"; then
    export DEBIAN_FRONTEND=noninteractive
    apt-get update -qq && apt-get install -y -qq --no-install-recommends clang libclang-rt-14-dev
fi
dir=build-fuzz
if [ ! -f "$dir/build.ninja" ]; then
    CXX=${CXX:-clang++} cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DTAVO_FUZZ=ON -DTAVO_BUILD_UI=OFF -DTAVO_BUILD_BENCH=OFF
fi
cmake --build "$dir" --target fuzz_text_reader fuzz_wave_reader
for target in text wave; do
    work="$dir/corpus-$target"
    mkdir -p "$work" "$dir/crashes-$target"
    echo "== fuzz_${target}_reader for ${seconds}s"
    nice "$dir/fuzz_${target}_reader" -max_total_time="$seconds" -max_len=65536 \
        -artifact_prefix="$dir/crashes-$target/" "$work" "fuzz/corpus/$target"
done
