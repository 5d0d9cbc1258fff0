#!/usr/bin/python3
"""Reads valuepad as a screen reader does, through the real accessibility
stack: a private D-Bus session, at-spi-bus-launcher and its registry, Qt's
bridge, and pyatspi. Needs an X display (scripts/with-xvfb).

Usage: valuepad_accessibility_test.py VALUEPAD
"""
import ctypes
import os
import signal
import subprocess
import sys
import tempfile
import time

VALUEPAD = os.path.realpath(sys.argv[1])
RESULT_NAME = "qebodlgs-valuepad-output.do"
LAUNCHER = "/usr/libexec/at-spi-bus-launcher"
failures = []
calculators = []  # every run started, ended however the test ends


def check(condition, message):
    if not condition:
        failures.append(message)
        print("FAIL:", message, flush=True)


def adopt_orphans():
    """The buses' children outlive their parents when the group ends; as
    their subreaper this process collects them instead of leaving zombies
    behind with an init that may not reap."""
    PR_SET_CHILD_SUBREAPER = 36
    ctypes.CDLL(None, use_errno=True).prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0)


def reap_children():
    deadline = time.monotonic() + 10
    while time.monotonic() < deadline:
        try:
            if os.waitpid(-1, os.WNOHANG) == (0, 0):
                time.sleep(0.05)
        except ChildProcessError:
            return


def start_session_bus():
    """A session bus of our own, in a process group of its own, so that the
    launcher and whatever the buses activate end with it."""
    daemon = subprocess.Popen(
        ["dbus-daemon", "--session", "--nofork", "--print-address=1"],
        stdout=subprocess.PIPE, text=True, process_group=0)
    address = daemon.stdout.readline().strip()
    if not address:
        sys.exit("no session bus")
    return daemon, address


def poll(probe, seconds):
    """What probe gives once it gives something, or None after seconds."""
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        found = probe()
        if found:
            return found
        pump(0.1)
    return None


def wait_for(what, probe, seconds=30):
    return poll(probe, seconds) or sys.exit(f"timed out waiting for {what}")


def pump(seconds):
    """Lets pyatspi's main context deliver the events that arrived."""
    context = GLib.MainContext.default()
    deadline = time.monotonic() + seconds
    while time.monotonic() < deadline:
        while context.iteration(False):
            pass
        time.sleep(0.01)


def walk(node):
    yield node
    for index in range(node.childCount):
        child = node.getChildAtIndex(index)
        if child is not None:
            yield from walk(child)


def has_value(node):
    try:
        node.queryValue()
        return True
    except NotImplementedError:
        return False


class Calculator:
    """One run of valuepad, found on the accessibility bus."""

    def __init__(self, folder):
        self.folder = folder
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
        self.process = subprocess.Popen([VALUEPAD], cwd=folder, env=env)
        calculators.append(self.process)
        self.window = wait_for("the calculator on the accessibility bus", self.find_window)
        self.nodes = list(walk(self.window))
        self.buttons = [n for n in self.nodes if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
        self.display = next(n for n in self.nodes if has_value(n))

    def find_window(self):
        desktop = pyatspi.Registry.getDesktop(0)
        for index in range(desktop.childCount):
            app = desktop.getChildAtIndex(index)
            if app is None or app.get_process_id() != self.process.pid:
                continue
            for window in app:
                if window is not None and window.name == "Calculator":
                    buttons = [n for n in walk(window) if n.getRole() == pyatspi.ROLE_PUSH_BUTTON]
                    if len(buttons) == 28:
                        return window
        return None

    def button(self, name):
        return next(b for b in self.buttons if b.name == name)

    def press(self, name):
        action = self.button(name).queryAction()
        names = [action.getName(i) for i in range(action.nActions)]
        action.doAction(names.index("Press"))

    def type(self, keys):
        window = subprocess.run(
            ["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(self.process.pid),
             "--name", "^Calculator$"], capture_output=True, text=True, check=True).stdout.split()[0]
        subprocess.run(["xdotool", "windowfocus", "--sync", window], check=True)
        subprocess.run(["xdotool", "type", "--delay", "40", keys], check=True)

    def result(self):
        """Waits for the run to end; its exit status and result file."""
        try:
            status = self.process.wait(timeout=30)
        except subprocess.TimeoutExpired:
            self.process.kill()
            return None, None
        with open(os.path.join(self.folder, RESULT_NAME), "rb") as result:
            return status, result.read()


adopt_orphans()
daemon, address = start_session_bus()
os.environ["DBUS_SESSION_BUS_ADDRESS"] = address
os.environ.pop("AT_SPI_BUS_ADDRESS", None)
launcher = subprocess.Popen([LAUNCHER, "--launch-immediately"], process_group=daemon.pid)
try:
    import gi
    from gi.repository import GLib
    import pyatspi

    # Listening before valuepad starts, its bridge learns of the listener
    # when it connects and announces from the first change.
    changes = []
    pyatspi.Registry.registerEventListener(
        lambda event: changes.append(event.source.name),
        "object:property-change:accessible-value")

    with tempfile.TemporaryDirectory() as folder:
        started = time.monotonic()
        calc = Calculator(folder)
        names = [b.name for b in calc.buttons]
        check(all(names), f"keys without a name among {names}")
        check(len(set(names)) == len(names), f"two keys share a name: {sorted(names)}")
        for name in ("OK", "Cancel", "Plus", "Minus", "Multiply", "Change sign"):
            check(name in names, f"no key named {name}")
        for caption in ("MC", "MR", "MS", "MP", "sqrt", "1/x", "<-", "C"):
            key = [b for b in calc.buttons if f"({caption})" in b.name]
            check(len(key) == 1 and key[0].description,
                  f"the {caption} key keeps no caption in its name or has no description")
        check(calc.display.getState().contains(pyatspi.STATE_FOCUSED),
              "the display has not the focus, so its changes are not spoken")
        memory = [n for n in calc.nodes if n.name.startswith("Memory") and
                  n.getRole() == pyatspi.ROLE_LABEL]
        check([m.name for m in memory] == ["Memory empty"], "no empty memory indicator")

        calc.type("12+30\r")
        wait_for("the display to show 42",
                 lambda: calc.display.name == "42" and calc.display.queryValue().currentValue == 42,
                 seconds=10)
        check(poll(lambda: "42" in changes, 10), f"value changes announced: {changes}")
        calc.press("Memory store (MS)")
        wait_for("the memory indicator", lambda: any(m.name == "Memory holds a value" for m in memory),
                 seconds=10)
        calc.press("OK")
        check(calc.result() == (0, b"42\r\n"), f"OK by its action: {calc.result()}")
        print(f"named keys, display and OK: {time.monotonic() - started:.1f} s", flush=True)

        started = time.monotonic()
        calc = Calculator(folder)
        calc.press("Cancel")
        check(calc.result() == (0, b"\r\n"), f"Cancel by its action: {calc.result()}")
        print(f"Cancel: {time.monotonic() - started:.1f} s", flush=True)
finally:
    for process in calculators:
        if process.poll() is None:
            process.kill()
    os.killpg(daemon.pid, signal.SIGTERM)
    reap_children()

print("passed" if not failures else f"{len(failures)} failed")
sys.exit(1 if failures else 0)
