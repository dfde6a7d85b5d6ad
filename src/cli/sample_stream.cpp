/*
 * Chooses a reader for an input by its first bytes. WAVE from a plain file given by name is read
 * in place; WAVE from the standard input, a pipe or a device is first copied to a spooled file and
 * read from there through SpooledWave. UTF-16, UTF-32 and other binary content is refused, and
 * text goes to TextStream. Each refusal returns null with the message in the readers' form: the
 * name, a line break, the text.
 */
#include "cli/sample_stream.h"

#include "cli/input_bytes.h"
#include "cli/program_messages.h"
#include "cli/spooled_file.h"
#include "cli/text_stream.h"
#include "cli/wave_stream.h"
#include "files/content_kind.h"

namespace tavo::cli {

namespace {

// A WAVE recording that came from a pipe, read from its copy; messages name the input.
class SpooledWave : public SampleStream {
  public:
    // spool_ is declared before wave_, so the copy exists when wave_ opens its path and outlives
    // the reader on destruction; reordering the members would break this.
    SpooledWave(std::unique_ptr<SpooledFile> spool, const std::string& name)
        : spool_(std::move(spool)), wave_(spool_->path()), name_(name) {}
    bool ok() const { return wave_.ok(); }

    int channels() const override { return wave_.channels(); }
    double rate() const override { return wave_.rate(); }
    std::size_t read(double* a, double* b, std::size_t n) override { return wave_.read(a, b, n); }
    const std::string& failure() const override {
        // Recomputed on each call into a mutable member so that a reference can be returned; that
        // reference holds the latest text.
        failure_ = named(wave_.failure());
        return failure_;
    }
    double progress() const override { return wave_.progress(); }
    std::int64_t totalPoints() const override { return wave_.totalPoints(); }
    std::string cutMessage() const { return named(wave_.cutMessage()); }
    // A spooled recording's notice is its cut message, which only reaches the caller when
    // allowShort let the short file through.
    std::string notice() const override { return cutMessage(); }

  private:
    // A message of the copy's reader with the input's name instead of the copy's.
    std::string named(const std::string& inner) const {
        const std::string& path = spool_->path();
        // Only a message that begins with the copy's path is renamed: the copy's path followed by
        // "\nError 5" becomes the input's name followed by "\nError 5".
        return inner.rfind(path, 0) == 0 ? name_ + inner.substr(path.size()) : inner;
    }

    std::unique_ptr<SpooledFile> spool_;
    WaveStream wave_;
    std::string name_;
    mutable std::string failure_;
};

// A sound file cut short is refused unless the choice allows it (it is then read as far as it
// goes, and its notice tells). True after putting the refusal into message.
bool refusedAsCut(const std::string& cut, const StreamChoice& choice, std::string& message) {
    // An empty cut message means the file holds all its header promises.
    if (cut.empty() || choice.allowShort) return false;
    message = cut + "\n" + clitext::kAllowShortHint;
    return true;
}

} // namespace

std::unique_ptr<SampleStream> openSampleStream(const std::string& name, const StreamChoice& choice,
                                               std::string& message) {
    // Held by unique_ptr because for text its ownership passes on to TextStream.
    auto bytes = std::make_unique<InputBytes>(name);
    if (bytes->error() != 0) {
        message = name + "\nError " + std::to_string(bytes->error());
        return nullptr;
    }
    // Reading the head can fail on its own, so the error is checked again afterwards.
    const auto head = bytes->head(kContentHeadBytes);
    if (bytes->error() != 0) {
        message = name + "\nError " + std::to_string(bytes->error());
        return nullptr;
    }
    // The standard input is judged by its bytes alone, with an empty name so no *.wav rule
    // applies.
    switch (contentKind(head, name == "-" ? std::string() : name)) {
    case ContentKind::Wave: {
        // Only a plain file named other than "-" is read in place; the standard input is always
        // copied, even when it comes from a plain file.
        if (bytes->plainFile() && name != "-") {
            auto wave = std::make_unique<WaveStream>(name);
            if (!wave->ok()) {
                message = wave->failure();
                return nullptr;
            }
            if (refusedAsCut(wave->cutMessage(), choice, message)) return nullptr;
            return wave;
        }
        auto spool = std::make_unique<SpooledFile>(*bytes, choice.copyLimit);
        // A copy stopped at copyLimit is reported as too long rather than by an error number.
        if (spool->tooLong()) {
            message =
                name + "\n" + fillIn(clitext::kPipeTooLong, {std::to_string(choice.copyLimit)});
            return nullptr;
        }
        if (spool->error() != 0) {
            message = name + "\nError " + std::to_string(spool->error());
            return nullptr;
        }
        auto wave = std::make_unique<SpooledWave>(std::move(spool), name);
        if (!wave->ok()) {
            message = wave->failure();
            return nullptr;
        }
        if (refusedAsCut(wave->cutMessage(), choice, message)) return nullptr;
        return wave;
    }
    case ContentKind::Utf16Text:
        message = name + "\n" + clitext::kUtf16;
        return nullptr;
    case ContentKind::Utf32Text:
        message = name + "\n" + clitext::kUtf32;
        return nullptr;
    case ContentKind::Binary:
        message = name + "\n" + clitext::kBinary;
        return nullptr;
    case ContentKind::Text:
        break;
    }
    // Only content judged as text reaches here; every other kind has returned above.
    auto text = std::make_unique<TextStream>(std::move(bytes), name, choice.pairs, choice.skipBad);
    if (!text->ok()) {
        message = text->failure();
        return nullptr;
    }
    return text;
}

} // namespace tavo::cli
