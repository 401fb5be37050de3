"""The program run as an unprivileged user when the tests run as root (as in the Wayland session),
so that the test itself can be another user beside it; as the test's own user otherwise."""

import os
import pwd
import shutil

import children

UNPRIVILEGED_USER = "nobody"
SANITIZER_VARIABLES = ("ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS")
REPORTS = "sanitizer-reports"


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
        env = {}
        if self.user is None:
            return env
        own = os.path.join(home.path, REPORTS)
        for name in SANITIZER_VARIABLES:
            value = os.environ.get(name)
            if value is None:
                continue
            options = []
            for option in value.split(":"):
                key, _, path = option.partition("=")
                if key == "log_path" and path:
                    self._report_dirs.add(os.path.dirname(path))
                    os.makedirs(own, exist_ok=True)
                    self.give(own)
                    option = f"log_path={own}/{os.path.basename(path)}"
                options.append(option)
            env[name] = ":".join(options)
        return env

    def collect_sanitizer_reports(self, home):
        own = os.path.join(home.path, REPORTS)
        if not os.path.isdir(own):
            return
        for name in os.listdir(own):
            for target in self._report_dirs:
                shutil.copy(os.path.join(own, name), os.path.join(target, name))
