#!/usr/bin/env python3
"""Checks that the folders of src/ depend on each other one way only, as LAYERS allows.

    check_layers.py SRC

Reads the quoted includes of every source and header under SRC and finds the folder of each
header they name (by its bare name, as the libraries' include directories find it). Fails when
a folder includes from one LAYERS does not let it use, when a folder is missing from LAYERS,
when a library links one of ours that its folder may not use, when a file's own pair (its
.h and .cpp) reaches itself again through the includes of others (an include cycle), and when a
folder talks to a system it may not (Qt, the X server, a Wayland compositor, SDL, xkbcommon):
by linking its library, or by naming Qt's classes or calling the others' functions.
Headers that are not under SRC are made by the build (the program's name, the protocols).
"""

import argparse
import os
import re
import sys

# Each folder of src/ and the folders it may use. A folder always uses itself.
LAYERS = {
    "system": set(),
    "session": {"system"},
    "loop": set(),
    "surface": {"system"},
    "x11": {"loop", "surface", "system"},
    "wayland": {"loop", "surface", "system"},
    "idle": {"system"},
    "display": {"x11", "wayland", "session", "surface", "system"},
    "vcl": {"display", "loop", "surface", "system"},
    "settings": {"system"},
    "sprite": {"system"},
    "sound": {"system"},
    "ui": {"vcl", "display", "settings", "sprite", "sound", "surface", "system"},
    "app": {"ui", "vcl", "display", "x11", "wayland", "idle", "session", "settings", "sound",
            "loop", "system"},
}
# What each folder may talk to beside our own: "qt" (any of Qt), "qt-loop" (Qt's objects and
# event loop, beyond its value types), "x11" (xcb), "wayland" (libwayland), "sdl", "xkb"
# (xkbcommon).
TALKS = {
    "system": set(),
    "session": {"x11", "wayland"},
    "loop": {"qt", "qt-loop"},
    "surface": {"qt", "xkb"},
    "x11": {"qt", "qt-loop", "x11", "xkb"},
    "wayland": {"qt", "qt-loop", "wayland", "xkb"},
    "idle": {"x11", "wayland"},
    "display": {"qt", "qt-loop"},
    "vcl": {"qt", "qt-loop"},
    "settings": set(),
    "sprite": set(),
    "sound": {"sdl"},
    "ui": {"qt", "qt-loop"},
    "app": {"qt", "qt-loop"},
}
# How a source talks to each, and the libraries that link it in.
TALK_IN_SOURCE = {
    "qt": re.compile(r"\bQ[A-Z][a-z]\w*|\bQt::|\bq[A-Z]\w*|\bq(?:putenv|getenv)\b|"
                     r"#\s*include\s*<Q"),
    "qt-loop": re.compile(r"\bQ(?:Object|Timer|SocketNotifier|(?:Core|Gui)?Application|"
                          r"AbstractEventDispatcher|EventLoop)\b|\bQ_OBJECT\b"),
    "x11": re.compile(r"\bxcb_\w+\s*\("),
    "wayland": re.compile(r"\bwl_\w+\s*\("),
    "sdl": re.compile(r"\bSDL_\w+\s*\("),
    "xkb": re.compile(r"\bxkb_\w+\s*\("),
}
TALK_IN_LINK = {
    "qt": re.compile(r"\bQt6::"),
    "x11": re.compile(r"PkgConfig::XCB\b"),
    "wayland": re.compile(r"PkgConfig::WAYLAND\b"),
    "sdl": re.compile(r"\bSDL2::"),
    "xkb": re.compile(r"PkgConfig::XKBCOMMON\b"),
}
# Comments and string literals say nothing of what a file calls.
COMMENT_OR_STRING = re.compile(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                               re.DOTALL)
SOURCE_SUFFIXES = (".h", ".cpp")
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"', re.MULTILINE)
# The libraries of our folders are named vantusav_FOLDER, or vantusav_FOLDER_PART for more.
LINK = re.compile(r"target_link_libraries\(\s*(\S+)([^)]*)\)", re.DOTALL)
OUR_LIBRARY = re.compile(r"\bvantusav_(\w+)")


def layer_cycle():
    """A cycle in LAYERS itself, as a list of folders, or None."""
    done, path = set(), []

    def visit(folder):
        if folder in path:
            return path[path.index(folder):] + [folder]
        if folder in done:
            return None
        path.append(folder)
        for used in sorted(LAYERS.get(folder, ())):
            found = visit(used)
            if found:
                return found
        path.pop()
        done.add(folder)
        return None

    for folder in sorted(LAYERS):
        found = visit(folder)
        if found:
            return found
    return None


def sources(src):
    """(folder, path relative to src) of each source and header, sorted."""
    found = []
    for folder in sorted(os.listdir(src)):
        top = os.path.join(src, folder)
        if not os.path.isdir(top):
            continue
        for root, _, files in os.walk(top):
            for name in files:
                if name.endswith(SOURCE_SUFFIXES):
                    found.append((folder, os.path.relpath(os.path.join(root, name), src)))
    return sorted(found)


def unit_of(path):
    """A file's pair: Foo.h and Foo.cpp are one unit."""
    return os.path.splitext(path)[0]


def include_problems(src, files):
    problems = []
    header_at = {}
    for folder, path in files:
        name = os.path.basename(path)
        if name.endswith(".h"):
            if name in header_at:
                problems.append(f"two headers named {name}: {header_at[name][1]} and {path}")
            header_at[name] = (folder, path)
    uses = {}  # unit -> units it includes
    for folder, path in files:
        with open(os.path.join(src, path), encoding="utf-8") as f:
            text = f.read()
        for included in INCLUDE.findall(text):
            target = header_at.get(os.path.basename(included))
            if target is None:
                continue  # made by the build
            used_folder, used_path = target
            if used_folder != folder and used_folder not in LAYERS.get(folder, ()):
                problems.append(f"{path} includes {used_path}: {folder}/ may not use "
                                f"{used_folder}/")
            if unit_of(used_path) != unit_of(path):
                uses.setdefault(unit_of(path), set()).add(unit_of(used_path))
    problems += [f"include cycle: {' -> '.join(cycle)}" for cycle in unit_cycles(uses)]
    return problems


def unit_cycles(uses):
    """One cycle for each strongly connected group of units that has one (Tarjan's)."""
    index, low, stack, on_stack, cycles = {}, {}, [], set(), []

    def connect(unit):
        index[unit] = low[unit] = len(index)
        stack.append(unit)
        on_stack.add(unit)
        for used in sorted(uses.get(unit, ())):
            if used not in index:
                connect(used)
                low[unit] = min(low[unit], low[used])
            elif used in on_stack:
                low[unit] = min(low[unit], index[used])
        if low[unit] == index[unit]:
            group = set()
            while True:
                member = stack.pop()
                on_stack.discard(member)
                group.add(member)
                if member == unit:
                    break
            if len(group) > 1:
                cycles.append(cycle_within(unit, group, uses))

    sys.setrecursionlimit(10000)
    for unit in sorted(uses):
        if unit not in index:
            connect(unit)
    return cycles


def cycle_within(start, group, uses):
    """A path from start back to start through group, for the message."""
    previous, frontier = {start: None}, [start]
    while frontier:
        following = []
        for unit in frontier:
            for used in sorted(uses.get(unit, ())):
                if used == start:
                    path = [unit]
                    while previous[path[-1]] is not None:
                        path.append(previous[path[-1]])
                    return [start] + list(reversed(path))[1:] + [start]
                if used in group and used not in previous:
                    previous[used] = unit
                    following.append(used)
        frontier = following
    return [start]


def folder_of_library(library):
    """The folder whose library `library` is (vantusav_FOLDER or vantusav_FOLDER_PART), if any."""
    owners = [folder for folder in LAYERS if library == folder or library.startswith(folder + "_")]
    return max(owners, key=len) if owners else None


def folder_links(src):
    """(folder, target, what it links) for every target_link_libraries of each folder."""
    for folder in sorted(LAYERS):
        lists = os.path.join(src, folder, "CMakeLists.txt")
        if not os.path.exists(lists):
            continue
        with open(lists, encoding="utf-8") as f:
            text = re.sub(r"#.*", "", f.read())
        for target, linked in LINK.findall(text):
            yield folder, target, linked


def link_problems(src):
    problems = []
    for folder, target, linked in folder_links(src):
        for library in OUR_LIBRARY.findall(linked):
            used = folder_of_library(library)
            if used and used != folder and used not in LAYERS[folder]:
                problems.append(f"src/{folder}/CMakeLists.txt: {target} links "
                                f"vantusav_{library}, but {folder}/ may not use {used}/")
    return problems


def talk_problems(src, files):
    """Each folder's sources and links against what TALKS lets it talk to."""
    problems = []
    for folder, path in files:
        allowed = TALKS.get(folder, set())
        with open(os.path.join(src, path), encoding="utf-8") as f:
            code = COMMENT_OR_STRING.sub(" ", f.read())
        for system, pattern in sorted(TALK_IN_SOURCE.items()):
            found = pattern.search(code)
            if system not in allowed and found:
                problems.append(f"{path} talks to {system} ({found.group(0).strip()}): "
                                f"{folder}/ may not")
    for folder, target, linked in folder_links(src):
        for system, pattern in sorted(TALK_IN_LINK.items()):
            if system not in TALKS.get(folder, set()) and pattern.search(linked):
                problems.append(f"src/{folder}/CMakeLists.txt: {target} links {system}, "
                                f"but {folder}/ may not talk to it")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("src")
    src = parser.parse_args().src
    problems = []
    cycle = layer_cycle()
    if cycle:
        problems.append(f"LAYERS has a cycle: {' -> '.join(cycle)}")
    folders = sorted(name for name in os.listdir(src) if os.path.isdir(os.path.join(src, name)))
    problems += [f"src/{folder}/ is not in LAYERS" for folder in folders if folder not in LAYERS]
    problems += [f"src/{folder}/ is not in TALKS" for folder in folders if folder not in TALKS]
    problems += include_problems(src, sources(src))
    problems += link_problems(src)
    problems += talk_problems(src, sources(src))
    for problem in problems:
        print(problem)
    print(f"layers: {'FAILED' if problems else 'ok'} ({len(folders)} folders)")
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
