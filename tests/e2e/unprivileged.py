"""The program run as an unprivileged user when the tests run as root (as in the Wayland session),
so that the test itself can be another user beside it; as the test's own user otherwise.

That user may not reach the build at all (a checkout in a home only its owner may enter, as
/root is): what it runs or reads it gets as copies, in a directory of its own that the test
makes and removes (copy_for_user, Unprivileged.copy)."""

import os
import pwd
import shutil
import tempfile

import children
from program import BESIDE_PROGRAM

UNPRIVILEGED_USER = "nobody"
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
REPORTS = "sanitizer-reports"
RUNNABLE_MODE = 0o755
READABLE_MODE = 0o644
PRIVATE_DIR_MODE = 0o700


def copy_for_user(source, directory):
    """A copy of the file `source` (a program, a helper program or script, a sanitizer's
    suppressions) in `directory`, readable by all and runnable when the source is. What the
    program loads from beside itself comes along when it lies beside the source."""
    target = os.path.join(directory, os.path.basename(source))
    shutil.copyfile(source, target)
    os.chmod(target, RUNNABLE_MODE if os.access(source, os.X_OK) else READABLE_MODE)
    if os.path.basename(source) not in BESIDE_PROGRAM:
        for name in BESIDE_PROGRAM:
            companion = os.path.join(os.path.dirname(source), name)
            if os.path.isfile(companion):
                copy_for_user(companion, directory)
    return target


def relocated_sanitizer_env(reports, report_dirs, copy_in=None):
    """This run's sanitizer options with the reports going to the directory `reports` (made
    here) instead; the directories they named are added to `report_dirs`, to hand the reports
    on to. With `copy_in`, suppression files are read from where copy_in(path) puts them."""
    env = {}
    for name in SANITIZER_VARIABLES:
        value = os.environ.get(name)
        if value is None:
            continue
        options = []
        for option in value.split(":"):
            key, _, path = option.partition("=")
            if key == "log_path" and path:
                report_dirs.add(os.path.dirname(path))
                os.makedirs(reports, exist_ok=True)
                option = f"log_path={reports}/{os.path.basename(path)}"
            elif key == "suppressions" and path and copy_in is not None:
                option = f"suppressions={copy_in(path)}"
            options.append(option)
        env[name] = ":".join(options)
    return env


class Unprivileged:
    """close() removes the copies made for the user: a test calls it in its cleanup."""

    def __init__(self):
        self.user = pwd.getpwnam(UNPRIVILEGED_USER) if os.geteuid() == 0 else None
        self.uid = self.user.pw_uid if self.user else os.geteuid()
        self.gid = self.user.pw_gid if self.user else os.getegid()
        self._report_dirs = set()
        self._copies_dir = None
        self._copies = {}  # source path: its copy

    def copy(self, source):
        """A copy of `source` that the user can read (and run, as the source), in a directory
        of the user's own in the temporary directory, made on the first copy."""
        source = os.path.abspath(source)
        if source in self._copies:
            return self._copies[source]
        if self._copies_dir is None:
            self._copies_dir = tempfile.mkdtemp(prefix="vantusav-copies-")
            os.chmod(self._copies_dir, PRIVATE_DIR_MODE)
            self.give(self._copies_dir)
        target = os.path.join(self._copies_dir, os.path.basename(source))
        if target in self._copies.values():
            raise RuntimeError(f"two files named {os.path.basename(source)} to copy for the user")
        copy_for_user(source, self._copies_dir)
        self._copies[source] = target
        return target

    def close(self):
        if self._copies_dir is not None:
            shutil.rmtree(self._copies_dir, ignore_errors=True)
            self._copies_dir = None
            self._copies = {}

    def give(self, path):
        """Hands a file or directory tree over to the user."""
        if self.user is None:
            return
        for top, dirs, files in os.walk(path):
            for name in [top] + [os.path.join(top, n) for n in dirs + files]:
                os.chown(name, self.uid, self.gid, follow_symlinks=False)

    def spawn(self, args, **kwargs):
        if self.user is not None:
            kwargs.update(user=self.uid, group=self.gid, extra_groups=[])
        return children.spawn(args, **kwargs)

    def sanitizer_env(self, home):
        """The sanitizers' options with the reports in `home` (the test run's directory may be
        closed to the user); collect_sanitizer_reports(home) hands them on."""
        if self.user is None:
            return {}
        own = os.path.join(home.path, REPORTS)
        env = relocated_sanitizer_env(own, self._report_dirs, copy_in=self.copy)
        if os.path.isdir(own):
            self.give(own)
        return env

    def collect_sanitizer_reports(self, home):
        own = os.path.join(home.path, REPORTS)
        if not os.path.isdir(own):
            return
        for name in os.listdir(own):
            for target in self._report_dirs:
                shutil.copy(os.path.join(own, name), os.path.join(target, name))
