"""A save that an earlier program did not live to finish is undone by the next tavo.save, which
says so with a warning."""

import os

import numpy as np
import pytest

import tavo


def left_by_a_killed_save(state, target, old, partial):
    """The files a program killed while rewriting target in place leaves: the old content in a
    copy beside it, the record naming both in the journal, the target half rewritten."""
    journal = state / "tavo" / "unfinished-saves"
    journal.mkdir(parents=True)
    kept = target.parent / f".{target.name}.tavo-old-99999-0.old"
    kept.write_bytes(old)
    target.write_bytes(partial)
    st = os.stat(target)
    fields = [str(target), str(kept), str(st.st_dev), str(st.st_ino), str(len(old))]
    record = b"TAVO unfinished save 1\n" + b"".join(f.encode() + b"\0" for f in fields)
    (journal / "99999-0.save").write_bytes(record)
    return kept, journal


def test_the_next_save_puts_the_old_content_back(tmp_path, monkeypatch):
    state = tmp_path / "state"
    monkeypatch.setenv("XDG_STATE_HOME", str(state))
    target = tmp_path / "frame.csv"
    other = tmp_path / "frame-link.csv"
    old = b"".join(b"old %d\r\n" % i for i in range(1000))
    target.write_bytes(b"")
    os.link(target, other)
    kept, journal = left_by_a_killed_save(state, target, old, b"new 0\r\nnew 1\r\nne")

    r = tavo.analyze(np.sin(np.arange(1024) / 3), fs=1000, n=256)
    with pytest.warns(UserWarning, match="earlier content has been put back"):
        tavo.save(r, tmp_path / "other.csv", "SPEC")
    assert target.read_bytes() == old
    assert other.read_bytes() == old
    assert not kept.exists()
    assert list(journal.iterdir()) == []
