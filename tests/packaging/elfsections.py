"""Section names of an ELF file, and what a stripped Debian binary no longer has."""

import struct

# dh_strip removes the same.
UNNEEDED_SECTIONS = (".symtab", ".strtab", ".comment", ".note")


def elf_section_names(path):
    """Section names of a 64-bit little-endian ELF file."""
    data = path.read_bytes()
    if data[:4] != b"\x7fELF" or data[4] != 2 or data[5] != 1:
        raise ValueError(f"{path} is not a 64-bit little-endian ELF file")
    shoff = struct.unpack_from("<Q", data, 0x28)[0]
    shentsize, shnum, shstrndx = struct.unpack_from("<HHH", data, 0x3A)

    def header(index):
        name, _kind, _flags, _addr, offset, size = struct.unpack_from(
            "<IIQQQQ", data, shoff + index * shentsize
        )
        return name, offset, size

    _, names_at, names_size = header(shstrndx)
    names = data[names_at : names_at + names_size]
    result = []
    for index in range(shnum):
        start = header(index)[0]
        result.append(names[start : names.index(b"\0", start)].decode("ascii"))
    return result


def leftover_sections(path):
    """The sections a stripped binary should not have; empty when it is stripped."""
    names = elf_section_names(path)
    if ".text" not in names:
        raise ValueError(f"{path} has no .text section")
    return [n for n in names if n in UNNEEDED_SECTIONS or n.startswith(".debug")]
