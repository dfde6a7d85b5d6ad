"""The exceptions of the tavo package."""


class FileError(OSError):
    """A recording that could not be read or a result that could not be written.

    ``code`` is the analyzer's file error number (53: file not found, 75: not a plain file,
    76: folder not found, 70: permission denied, 61: disk full, ...), 0 when the message is
    about the file's content (a format the readers refuse, too few data)."""

    def __init__(self, message, code=0):
        super().__init__(message)
        self.message = message
        self.code = code

    def __str__(self):
        return self.message

    def __reduce__(self):
        # Travels between Dask's processes with its message and number.
        return (type(self), (self.message, self.code))


class ReadError(FileError):
    """A recording the readers refused: the file's name and the reason."""


class WriteError(FileError):
    """A result that could not be saved; the old file (if any) is as it was."""
