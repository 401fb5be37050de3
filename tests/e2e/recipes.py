"""The README's lines for the saver hosts and idle watchers, as the tests find and run them."""

import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
README = os.path.join(HERE, "..", "..", "README.md")
MAN_PAGE = os.path.join(HERE, "..", "..", "packaging", "man", "vantusav.1.in")

# xscreensaver's programs: entry, in a block of its own.
PROGRAMS_LINE = re.compile(r'^```\n(  "Skelbin"  vantusav /s  \\n\\)\n```$', re.M)
XSECURELOCK_LINE = re.compile(r"^(XSECURELOCK_SAVER=\S+ XSECURELOCK_XSCREENSAVER_PATH=\S+ "
                              r"xautolock .*-locker xsecurelock) &$", re.M)
MATE_LINE = re.compile(r"^(gsettings set org\.mate\.screensaver \S+ .*)$", re.M)
XAUTOLOCK_LINE = re.compile(r'^(xautolock -time (\d+) -locker "vantusav /s") &', re.M)
XSS_LOCK_LINE = re.compile(r"^(xset s (\d+) && xss-lock -- vantusav /s) &", re.M)
# The program's own idle watcher, and the line that turns its autostart entry on.
AFTER_IDLE_LINE = re.compile(r"^(vantusav --after-idle (\d+)) &", re.M)
AUTOSTART_LINE = re.compile(r"^(mkdir -p ~/\.config/autostart && cp \S+ ~/\.config/autostart/)$",
                            re.M)


def readme_text():
    with open(README, encoding="utf-8") as f:
        return f.read()


def readme_line(pattern, what):
    """The README's match of `pattern`; an assertion naming `what` without one."""
    found = pattern.search(readme_text())
    if found is None:
        raise AssertionError(f"no {what} line of the expected form in the README")
    return found


def man_page_examples():
    """The man page's example blocks as it renders them, in one string."""
    with open(MAN_PAGE, encoding="utf-8") as f:
        source = f.read()
    blocks = re.findall(r"^\.EX\n(.*?)^\.EE$", source, re.M | re.S)
    return "\n".join(blocks).replace(r"\-", "-").replace(r"\e", "\\")
