"""Reads one section of a settings file back, to check what the program wrote."""


def _ascii_lower(text):
    return "".join(c.lower() if "A" <= c <= "Z" else c for c in text)


def section_entries(data, section):
    """The (key, value) lines of the first section named `section` (any case), in file order.

    None when there is no such section. Bytes are read as Latin-1, so any file can be looked at.
    """
    wanted = _ascii_lower(section)
    entries = None
    for raw in data.decode("latin-1").split("\n"):
        line = raw.rstrip("\r").strip(" \t")
        if line.startswith("[") and "]" in line:
            if entries is not None:
                break
            if _ascii_lower(line[1:line.index("]")].strip(" \t")) == wanted:
                entries = []
        elif entries is not None and "=" in line and not line.startswith(";"):
            key, value = line.split("=", 1)
            entries.append((key.strip(" \t"), value.strip(" \t")))
    return entries


def section_values(data, section):
    """The section as a dict of lower-cased keys; a key written twice is an error."""
    entries = section_entries(data, section)
    if entries is None:
        return None
    values = {}
    for key, value in entries:
        lower = _ascii_lower(key)
        if lower in values:
            raise ValueError(f"key {key!r} appears twice in [{section}]")
        values[lower] = value
    return values
