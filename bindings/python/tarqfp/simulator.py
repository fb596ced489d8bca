"""The virtual printer fpsim on a pseudo-terminal, for trying the package without a printer.

    with tarqfp.VirtualPrinter(model="DRUVEX PL 1.0", port="COM7") as printer:
        with tarqfp.FiscalPrinter(driver="DRUVEX PL 1.0", port="COM7") as fp:
            ...
        print(printer.roll())

fpsim is taken from TARQFP_FPSIM, else from the PATH, else from a build tree beside the sources.
"""
import os
import shutil
import signal
import subprocess
import tempfile


def fpsim_path():
    explicit = os.environ.get("TARQFP_FPSIM")
    if explicit:
        return explicit
    found = shutil.which("fpsim")
    if found:
        return found
    here = os.path.dirname(os.path.abspath(__file__))
    built = os.path.join(here, "..", "..", "..", "build", "tools", "fpsim", "fpsim")
    if os.path.exists(built):
        return os.path.normpath(built)
    raise FileNotFoundError("fpsim not found: set TARQFP_FPSIM or put it on the PATH")


class VirtualPrinter:
    """fpsim playing one model; its port name is mapped in TARQ_PORTS while it runs."""

    def __init__(self, model="DRUVEX PL 1.0", port="COM7", options=(), header=None):
        self.model, self.port = model, port
        self._folder = tempfile.mkdtemp(prefix="tarqfp-")
        self._roll = os.path.join(self._folder, "roll.txt")
        command = [fpsim_path(), "--model", model, "--port-name", port, "--fiscal", "ABC12345678",
                   "--link", os.path.join(self._folder, "printer"), "--roll", self._roll]
        if header:
            command += ["--header", header]
        self._process = subprocess.Popen(command + list(options), stdout=subprocess.PIPE,
                                         stderr=subprocess.PIPE, text=True)
        entry = self._process.stdout.readline().strip()  # COM7=/tmp/.../printer
        if not entry.startswith(port + "="):
            self.close()
            raise RuntimeError(f"fpsim did not start: {entry}")
        self.path = entry.split("=", 1)[1]  # the line's device path
        self._previous_ports = os.environ.get("TARQ_PORTS")
        os.environ["TARQ_PORTS"] = entry

    def roll(self):
        """The paper roll so far: every receipt and report as text."""
        with open(self._roll, encoding="utf-8") as roll:
            return roll.read()

    def close(self):
        if self._process.poll() is None:
            self._process.send_signal(signal.SIGINT)
            try:
                self._process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self._process.kill()
                self._process.wait()
        self._process.stdout.close()
        self._process.stderr.close()
        if getattr(self, "_previous_ports", None) is not None:
            os.environ["TARQ_PORTS"] = self._previous_ports
        shutil.rmtree(self._folder, ignore_errors=True)

    def __enter__(self):
        return self

    def __exit__(self, *exc):
        self.close()
