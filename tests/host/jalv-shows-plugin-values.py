#!/usr/bin/env python3
"""jalv, an LV2 host outside JUCE, shows the values the plug-in holds: load the plug-in with values
set on the command line, save its state through jalv's own File > Save, reopen the saved state, and
after each step compare what jalv's generic controls show with the values set.

Usage: jalv-shows-plugin-values.py LV2_DIR WORK_DIR   (needs an X display; starts its own JACK server)

jalv's generic controls start at each parameter's lv2:default and then follow the patch:Set messages
the plug-in sends (jalv does not move them for its own -c values), so what they show is replayed from
jalv's dump of the plug-in's messages.
"""
import os
import re
import shutil
import signal
import subprocess
import sys
import time

PLUGIN = "https://quarvel.audio/plugins/vor38"

# property, lv2:default, value set with -c (None: left alone), value shown after loading and after
# reopening. An on/off value between 0 and 1 comes back as its setting; the model index follows the
# two switches (overdrive on, zener on: model 2).
TABLE = [
    ("drive", 0.1, 0.7, 0.7),
    ("tone", 0.0, -3.5, -3.5),
    ("overdriveSwitch", 0.0, 1.0, 1.0),
    ("zenerSwitch", 0.0, 0.8, 1.0),
    ("driveModel", 0.0, None, 2.0),
    ("autoGain", 1.0, 0.0, 0.0),
    ("bypass", 0.0, None, 0.0),
    ("inputTrim", 0.0, 2.5, 2.5),
    ("outputTrim", 0.0, -4.0, -4.0),
    ("mix", 100.0, 42.5, 42.5),
    ("highpassFreq", 20.0, 120.0, 120.0),
    ("lowpassFreq", 20000.0, None, 20000.0),
]

REPORT = re.compile(
    r"## Plugin => UI \(\d+ bytes\) ##\s*\[\]\s*a patch:Set ;\s*"
    r"patch:property <[^>]*:(\w+)> ;\s*patch:value \"([^\"]+)\""
)


def wait_until(condition, seconds, step=0.1):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        if condition():
            return True
        time.sleep(step)
    return condition()


class JackServer:
    def __init__(self, env):
        self.name = f"vor38-test-{os.getpid()}"
        env["JACK_DEFAULT_SERVER"] = self.name
        env["JACK_NO_START_SERVER"] = "1"
        env["JACK_NO_AUDIO_RESERVATION"] = "1"
        self.process = subprocess.Popen(
            ["jackd", "-n", self.name, "--no-realtime", "-d", "dummy", "-r", "48000", "-p", "256"],
            env=env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        running = lambda: subprocess.run(["jack_lsp"], env=env, capture_output=True).returncode == 0
        if not wait_until(running, 10):
            self.stop()
            sys.exit("the JACK server did not start")

    def stop(self):
        self.process.terminate()
        self.process.wait(10)


class Jalv:
    """jalv.gtk3 with its generic controls, dumping what it exchanges with the plug-in."""

    def __init__(self, env, log_path, arguments):
        self.log_path = log_path
        self.log = open(log_path, "w")
        # Line-buffered, so the dump can be read while jalv runs.
        self.process = subprocess.Popen(["stdbuf", "-oL", "jalv.gtk3", "--generic-ui", "--dump", *arguments, PLUGIN],
                                        env=env, stdout=self.log, stderr=subprocess.STDOUT)
        self.env = env
        # Every parameter reported once, and time for the plug-in's later reports, if any.
        wait_until(lambda: len(self.reports()) >= len(TABLE), 10)
        time.sleep(0.5)

    def find_window(self, name):
        found = []

        def search():
            result = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid),
                                     "--name", name], capture_output=True, text=True, env=self.env)
            found[:] = result.stdout.split()
            return bool(found)

        return found[0] if wait_until(search, 20) else None

    def reports(self):
        with open(self.log_path) as log:
            return REPORT.findall(log.read())

    def shown(self):
        values = {name: default for name, default, _, _ in TABLE}
        for name, value in self.reports():
            values[name] = float(value)
        return values

    def save_state(self, directory):
        """File > Save (Ctrl+S) and the folder name typed into jalv's dialog."""
        state = os.path.join(directory, "state.ttl")
        window = self.find_window("^VOR38$")
        if window is None:
            sys.exit(f"jalv showed no window; see {self.log_path}")
        subprocess.run(["xdotool", "windowfocus", "--sync", window, "key", "ctrl+s"], env=self.env)
        dialog = self.find_window("^Save State$")
        if dialog is None:
            sys.exit("jalv showed no Save State dialog")
        subprocess.run(["xdotool", "windowfocus", "--sync", dialog, "type", "--delay", "20", directory],
                       env=self.env)
        for _ in range(3):
            time.sleep(0.5)
            subprocess.run(["xdotool", "windowfocus", "--sync", dialog, "key", "Return"], env=self.env)
            if wait_until(lambda: os.path.exists(state), 3):
                return
        sys.exit("jalv saved no state")

    def quit(self):
        self.process.send_signal(signal.SIGINT)
        try:
            self.process.wait(10)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
        self.log.close()


def compare(step, shown):
    failures = 0
    for name, _, _, expected in TABLE:
        ok = abs(shown[name] - expected) <= 1e-4 * max(1.0, abs(expected))
        failures += 0 if ok else 1
        print(f"{step:>8}  {name:<16} shows {shown[name]:>10.4f}  expected {expected:>10.4f}"
              f"{'' if ok else '  <-- differs'}")
    return failures


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    lv2_dir, work = (os.path.abspath(a) for a in sys.argv[1:])
    if not os.environ.get("DISPLAY"):
        sys.exit("needs an X display (tools/run-tests.sh starts Xvfb)")
    shutil.rmtree(work, ignore_errors=True)
    os.makedirs(os.path.join(work, "home"))
    env = dict(os.environ, LV2_PATH=lv2_dir, HOME=os.path.join(work, "home"), GSETTINGS_BACKEND="memory")

    jack = JackServer(env)
    try:
        settings = [f"--control=vor38_{name}={value}" for name, _, value, _ in TABLE if value is not None]
        loaded = Jalv(env, os.path.join(work, "load.log"), settings)
        failures = compare("load", loaded.shown())
        saved = os.path.join(work, "saved")
        loaded.save_state(saved)
        loaded.quit()

        reopened = Jalv(env, os.path.join(work, "reopen.log"), ["--load", saved])
        failures += compare("reopen", reopened.shown())
        reopened.quit()
    finally:
        jack.stop()

    print(f"{failures} value(s) differ" if failures else "jalv shows every value the plug-in holds")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
