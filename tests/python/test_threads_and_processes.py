"""A Simulation in threads and in forked processes: a step lets other
threads run, a Simulation is used by one thread at a time, and a process
forked from one that ran steps on several threads goes on by itself."""
import os

from interpreter import interrupted, run_python


def test_a_forked_child_steps_as_its_parent_does():
    # 200 x 200 on two threads: the parent's steps have started its workers.
    out = run_python(
        "import multiprocessing, os, quarnel\n"
        "s = quarnel.Simulation(seed=3, lattice=(200, 200), threads=2)\n"
        "s.step(3)\n"
        "def go_on(steps):\n"
        "    s.step(steps)\n"
        "    return s.potentials.tobytes()\n"
        "with multiprocessing.get_context('fork').Pool(2) as pool:\n"
        "    forked = pool.map(go_on, [4, 6])\n"
        "pid = os.fork()\n"
        "if pid == 0:\n"
        "    fresh = quarnel.Simulation(seed=3, lattice=(200, 200), threads=2)\n"
        "    fresh.step(5)\n"
        "    os._exit(0 if go_on(2) == fresh.potentials.tobytes() else 1)\n"
        "_, status = os.waitpid(pid, 0)\n"
        "straight = [quarnel.Simulation(seed=3, lattice=(200, 200), threads=1) for _ in range(2)]\n"
        "straight[0].step(7)\n"
        "straight[1].step(9)\n"
        "print(forked == [t.potentials.tobytes() for t in straight], os.waitstatus_to_exitcode(status))\n")
    assert out == "True 0\n"


def test_a_step_lets_other_threads_run_and_keeps_its_simulation_to_itself():
    # The step in the main thread never ends by itself; the other thread runs
    # Python meanwhile, is refused the stepping Simulation, steps one of its
    # own, and ends the step with Ctrl+C. A step holding the interpreter's
    # lock would never let it start.
    out = run_python(
        "import os, signal, threading, quarnel\n"
        "endless = quarnel.Simulation(seed=3, lattice=(20, 20), iterations='2000000000')\n"
        "seen = []\n"
        "def meanwhile():\n"
        "    while not seen:\n"
        "        try:\n"
        "            endless.step_count\n"
        "        except RuntimeError as error:\n"
        "            seen.append(str(error))\n"
        "    other = quarnel.Simulation(seed=4)\n"
        "    other.step(5)\n"
        "    seen.append(other.step_count)\n"
        "    os.kill(os.getpid(), signal.SIGINT)\n"
        "thread = threading.Thread(target=meanwhile)\n"
        "thread.start()\n"
        "try:\n"
        "    endless.step(1)\n"
        "except KeyboardInterrupt:\n"
        "    thread.join()\n"
        "    print(seen[0].startswith('this Simulation is in use by another thread'), seen[1], endless.step_count)\n")
    assert out == "True 5 0\n"


def test_ctrl_c_ends_the_wait_for_a_fifos_other_end(tmp_path):
    # Saving to it waits for its reader; loading from one is refused at once
    # (test_state_files.py).
    os.mkfifo(tmp_path / "fifo")
    for call in ("quarnel.Simulation(seed=1).save(path)",):
        code = (
            "import quarnel\n"
            f"path = {str(tmp_path / 'fifo')!r}\n"
            "try:\n"
            "    print('ready', flush=True)\n"
            f"    {call}\n"
            "except KeyboardInterrupt:\n"
            "    print('interrupted', flush=True)\n"
        )
        assert interrupted(code) == "interrupted\n", call
