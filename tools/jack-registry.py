#!/usr/bin/env python3
"""This user's JACK servers as jackd2's shared-memory registry and the process table show them, read
and changed only under the registry's own lock, for jack-registry-tidy.sh and jack-test-server.sh.

  jack-registry.py servers          every live server of this user: "<test|other> <pid> <name>"
  jack-registry.py dead-test-slots  slots of this user's test servers whose process no longer runs:
                                    "<slot> <pid> <name> <answers-signals: 0|1>"
  jack-registry.py clear-slot <slot> <pid> <name>
                                    frees the slot, as jackd frees a dead server's, if it still
                                    names that pid and server
  jack-registry.py clear-metadata <marker>
                                    removes the user's metadata database if it is the one the marker
                                    names (made by a test server) and no server of the user runs

Test servers are the ones named "torvane-…"; every other server (jackd of any other name, jackdbus)
is the user's own."""
import ctypes
import errno
import os
import shutil
import struct
import sys

REGISTRY = "/dev/shm/jack-shm-registry"
# jackd2's lock of the registry: one SysV semaphore of this key, taken with -1 (SEM_UNDO, so a
# killed holder gives it back) and given back with +1. Made by the first program that needs it.
SEMAPHORE_KEY = 0x282929
IPC_CREAT, IPC_EXCL, SEM_UNDO = 0o1000, 0o2000, 0x1000
HEADER, SLOT, NAME = 24, 264, 256
TEST_PREFIX = "torvane-"
UID = os.getuid()
PREFIX = f"jack-{UID}:"
METADATA = f"/dev/shm/jack_db-{UID}"

libc = ctypes.CDLL(None, use_errno=True)


class SemBuf(ctypes.Structure):
    _fields_ = [("sem_num", ctypes.c_ushort), ("sem_op", ctypes.c_short), ("sem_flg", ctypes.c_short)]


class TimeSpec(ctypes.Structure):
    _fields_ = [("tv_sec", ctypes.c_long), ("tv_nsec", ctypes.c_long)]


def semaphore():
    semid = libc.semget(SEMAPHORE_KEY, 0, 0)
    if semid != -1:
        return semid
    # Made as jackd makes it: whoever creates it gives it its one unit.
    semid = libc.semget(SEMAPHORE_KEY, 1, IPC_CREAT | IPC_EXCL | 0o666)
    if semid != -1:
        if libc.semop(semid, ctypes.byref(SemBuf(0, 1, 0)), 1) == -1:
            raise OSError(ctypes.get_errno(), "semop")
        return semid
    if ctypes.get_errno() != errno.EEXIST:
        raise OSError(ctypes.get_errno(), "semget")
    return libc.semget(SEMAPHORE_KEY, 0, 0)


class RegistryLock:
    def __enter__(self):
        self.semid = semaphore()
        # A server stuck while it holds the lock must not hold the tidy too.
        if libc.semtimedop(self.semid, ctypes.byref(SemBuf(0, -1, SEM_UNDO)), 1,
                           ctypes.byref(TimeSpec(30, 0))) == -1:
            raise OSError(ctypes.get_errno(), "the JACK registry's lock was not given back within 30 s")
        return self

    def __exit__(self, *_):
        libc.semop(self.semid, ctypes.byref(SemBuf(0, 1, SEM_UNDO)), 1)


def slots():
    """(slot, pid, name) of this user's registered servers, where the registry has the known layout."""
    try:
        with open(REGISTRY, "rb") as registry:
            data = registry.read()
    except OSError:
        return []
    if len(data) < HEADER:
        return []
    header_length, entry_length = struct.unpack_from("<II", data, 16)
    count = (header_length - HEADER) // SLOT
    if header_length <= HEADER or (header_length - HEADER) % SLOT or count > 64 or len(data) < header_length:
        return []
    found = []
    for slot in range(count):
        offset = HEADER + slot * SLOT
        pid = struct.unpack_from("<i", data, offset)[0]
        entry = data[offset + 4:offset + 4 + NAME].split(b"\0", 1)[0].decode(errors="replace")
        if pid > 0 and entry.startswith(PREFIX) and entry.endswith(":"):
            found.append((slot, pid, entry[len(PREFIX):-1]))
    return found


def runs(pid, program=None):
    """The process runs (is not a zombie: an orphan waits for the machine's init to reap it)."""
    try:
        with open(f"/proc/{pid}/stat") as stat:
            state = stat.read().rsplit(")", 1)[1].split()[0]
        if program is not None:
            with open(f"/proc/{pid}/comm") as comm:
                if comm.read().strip() != program:
                    return False
        return state != "Z"
    except (OSError, IndexError):
        return False


def jackd_name(pid):
    """The server name a jackd process was started with ("default" without -n)."""
    try:
        with open(f"/proc/{pid}/cmdline", "rb") as cmdline:
            arguments = cmdline.read().decode(errors="replace").split("\0")
    except OSError:
        return None
    name = "default"
    for index, argument in enumerate(arguments):
        # The server's own options come before the driver's (-d).
        if argument in ("-d", "--driver") or argument.startswith(("-d", "--driver=")):
            break
        if argument in ("-n", "--name") and index + 1 < len(arguments):
            name = arguments[index + 1]
        elif argument.startswith("--name="):
            name = argument[len("--name="):]
        elif argument.startswith("-n") and len(argument) > 2:
            name = argument[2:]
    return name


def same_mounts(pid):
    """Whether the process sees this one's mounts. A server in a mount namespace of its own (with its
    own /dev/shm, as the tests' own-server check makes) shares neither the registry nor the metadata."""
    try:
        return os.readlink(f"/proc/{pid}/ns/mnt") == os.readlink("/proc/self/ns/mnt")
    except OSError:
        return True


def servers():
    """(pid, name) of every live server of this user: registered, or a jackd or jackdbus process of
    the user (one that starts and has not registered yet, or a jackdbus whose server is stopped)."""
    found = {pid: name for _, pid, name in slots() if runs(pid)}
    for entry in os.listdir("/proc"):
        if not entry.isdigit() or int(entry) in found:
            continue
        pid = int(entry)
        try:
            if os.stat(f"/proc/{pid}").st_uid != UID:
                continue
        except OSError:
            continue
        if not same_mounts(pid):
            continue
        if runs(pid, "jackdbus"):
            found[pid] = "jackdbus"
        elif runs(pid, "jackd"):
            found[pid] = jackd_name(pid) or "default"
    return sorted(found.items())


def identity(path):
    try:
        status = os.stat(path)
    except OSError:
        return None
    return f"{status.st_dev}:{status.st_ino}"


def main(arguments):
    command = arguments[0] if arguments else ""
    if command == "servers":
        with RegistryLock():
            for pid, name in servers():
                print("test" if name.startswith(TEST_PREFIX) else "other", pid, name)
    elif command == "dead-test-slots":
        with RegistryLock():
            for slot, pid, name in slots():
                if name.startswith(TEST_PREFIX) and not runs(pid, "jackd"):
                    answers = 1 if os.path.exists(f"/proc/{pid}") else 0
                    print(slot, pid, name, answers)
    elif command == "clear-slot" and len(arguments) == 4:
        slot, pid, name = int(arguments[1]), int(arguments[2]), arguments[3]
        with RegistryLock():
            if (slot, pid, name) in slots() and not runs(pid, "jackd"):
                with open(REGISTRY, "r+b") as registry:
                    registry.seek(HEADER + slot * SLOT)
                    registry.write(bytes(SLOT))
    elif command == "clear-metadata" and len(arguments) == 2:
        marker = arguments[1]
        try:
            with open(marker) as made:
                ours = made.read().strip()
        except OSError:
            return 0
        if identity(METADATA) is None:
            os.remove(marker)  # jackd removed it as it stopped
            return 0
        with RegistryLock():
            if identity(METADATA) != ours or servers():
                return 0
            # Out of the way at once: a server that starts after this makes a database afresh.
            gone = f"{METADATA}.torvane-gone-{os.getpid()}"
            os.rename(METADATA, gone)
        shutil.rmtree(gone, ignore_errors=True)
        os.remove(marker)
        print(f"cleared the JACK metadata database a killed test server left ({METADATA})")
    else:
        print(__doc__, file=sys.stderr)
        return 2
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
