#!/usr/bin/env python3
"""The Windows build's rows beside the Linux ones: kolvex config read (v4.0) and a 32 KiB firmware
upload against the virtual module on the real clock, each as a whole process (kolvex on Linux,
kolvex.exe under Wine), with the protocol's own time taken from bench_operations' virtual-clock rows.
CPU is the process's (with Wine's children) plus what wineserver spent meanwhile, over the wall time.
usage: windows_rows.py BENCH_OPERATIONS LINUX_KOLVEX WINDOWS_FOLDER WINEPREFIX"""
import os
import re
import resource
import subprocess
import sys
import tempfile
import time

# Absolute: the programs run in a folder of their own.
bench, linux_kolvex, folder, prefix = (os.path.abspath(a) for a in sys.argv[1:5])
env = dict(os.environ, WINEPREFIX=prefix, WINEDEBUG="-all", WINEDLLOVERRIDES="mscoree,mshtml=",
           KOLVEX_LANG="en")


def protocol_ms(only, row):
    out = subprocess.run([bench, "1", only], capture_output=True, text=True).stdout
    for line in out.splitlines():
        cells = [c.strip() for c in line.strip("|").split("|")]
        if cells and cells[0] == row:
            return float(cells[2]), line
    sys.exit(f"no row '{row}' in bench_operations' output:\n{out}")


def wineserver_cpu_ms():
    pid = subprocess.run(["pgrep", "-n", "-x", "wineserver"], capture_output=True, text=True).stdout.strip()
    if not pid:
        return 0.0
    with open(f"/proc/{pid}/stat") as stat:
        fields = stat.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) * 1000.0 / os.sysconf("SC_CLK_TCK")


def measure(command, cwd):
    before = resource.getrusage(resource.RUSAGE_CHILDREN)
    server_before = wineserver_cpu_ms()
    start = time.monotonic()
    done = subprocess.run(command, cwd=cwd, env=env, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    wall = (time.monotonic() - start) * 1000.0
    after = resource.getrusage(resource.RUSAGE_CHILDREN)
    cpu = (after.ru_utime + after.ru_stime - before.ru_utime - before.ru_stime) * 1000.0
    cpu += wineserver_cpu_ms() - server_before
    if done.returncode != 0:
        sys.exit(f"{' '.join(command)}: exit {done.returncode}\n{done.stderr.decode(errors='replace')}")
    return wall, cpu


read_ms, read_row = protocol_ms("config read", "config read v4.0")
upload_ms, upload_row = protocol_ms("kolvex firmware upload", "kolvex firmware upload 32 KiB (progress bar)")
work = tempfile.mkdtemp()
image = bytearray(b"\x5a" * 32 * 1024)
image[0:10] = b"HW4.0FW2.6"
with open(os.path.join(work, "f.bin"), "wb") as f:
    f.write(image)
# Wine's server and the prefix are up before the first timed start.
subprocess.run(["wineserver", "-p"], env=env)
subprocess.run(["wine", os.path.join(folder, "kolvex.exe"), "--version"], env=env, stdout=subprocess.DEVNULL)

print("| operation | wall ms | protocol ms | ratio | CPU % |")
print("|---|---:|---:|---:|---:|")
print(read_row)
print(upload_row)
wine_kolvex = ["wine", os.path.join(folder, "kolvex.exe")]
for name, program in (("kolvex", [linux_kolvex]), ("kolvex.exe (Wine)", wine_kolvex)):
    for label, args, protocol in (("config read v4.0", ["config", "read", "--demo"], read_ms),
                                  ("firmware upload 32 KiB", ["firmware", "upload", "f.bin", "--yes", "--demo"],
                                   upload_ms)):
        wall, cpu = measure(program + args, work)
        print(f"| {name} {label}, whole process | {wall:.1f} | {protocol:.1f} | {wall / protocol:.4f} | "
              f"{100.0 * cpu / wall:.2f} |", flush=True)
subprocess.run(["wineserver", "-k"], env=env)
