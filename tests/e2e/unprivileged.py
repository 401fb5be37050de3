"""The program run as an unprivileged user when the tests run as root (as in the Wayland session),
so that the test itself can be another user beside it; as the test's own user otherwise."""

import os
import pwd
import shutil

import children

UNPRIVILEGED_USER = "nobody"
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
REPORTS = "sanitizer-reports"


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
    def __init__(self):
        self.user = pwd.getpwnam(UNPRIVILEGED_USER) if os.geteuid() == 0 else None
        self.uid = self.user.pw_uid if self.user else os.geteuid()
        self.gid = self.user.pw_gid if self.user else os.getegid()
        self._report_dirs = set()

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
        env = relocated_sanitizer_env(own, self._report_dirs)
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
