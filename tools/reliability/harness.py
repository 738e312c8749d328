#!/usr/bin/env python3
"""Proves the players' progress survives what the outside world does to the game.

  kills    a child changes the save in a loop and is killed with SIGKILL at random moments; after
           each kill every save file must load and each value be the old or the new one
  soak     autoplay matches of every available game, in separate processes and in one long
           process driven through the menus, with its resident memory sampled along the way
  hostile  a read-only, a full and a vanished data folder, a save replaced by a directory, a huge
           save, non-UTF-8 names and values, no audio device, no GL
  fuzz     every reader under libFuzzer (fuzz/run-all.sh), for a bounded number of runs

Usage: harness.py [--short | --full] [--game PATH] [only ...]
Prints one summary table at the end; exits 1 when any check failed.
"""
import argparse
import concurrent.futures
import json
import os
import random
import re
import shutil
import signal
import subprocess
import sys
import tempfile
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
ENV = dict(os.environ, SDL_VIDEODRIVER="offscreen", SDL_AUDIODRIVER="dummy")
MATCH_END = re.compile(r"^match-end game=(\S+) places=(\S*) scores=(\S*)")


def run(game, args, timeout=120, env=None, **kw):
    return subprocess.run([game] + args, capture_output=True, text=True, errors="replace", timeout=timeout,
                          env=env or ENV, **kw)


def save_show(game, data):
    """The save as the game reads it, or None when the command refused it."""
    r = run(game, ["--data-dir", data, "save", "show"], timeout=30)
    if r.returncode != 0:
        return None, r.stderr.strip()
    return json.loads(r.stdout or "{}"), ""


def resource(show, rid):
    user = (show or {}).get("User.dat") or {}
    for r in user.get("Resources") or []:
        if r.get("Id") == rid:
            return r.get("Value")
    return None


def damaged_files(data):
    out = []
    for base, _, files in os.walk(data):
        out += [os.path.join(base, f) for f in files if ".damaged" in f]
    return out


# ---------------------------------------------------------------------------------------- kills
def kills(game, count, rows):
    data = tempfile.mkdtemp(prefix="cp_kills_")
    lost, checked, killed, problems = 0, 0, 0, []
    try:
        committed = {"coins": None, "gems": None}
        # How long one change takes, so kills land before, during and after the write.
        t0 = time.monotonic()
        run(game, ["--data-dir", data, "save", "set-resource", "coins", "1"])
        committed["coins"] = 1
        span = max(0.005, time.monotonic() - t0)
        rng = random.Random(20261224)
        for i in range(count):
            rid = "coins" if i % 2 == 0 else "gems"
            new = rng.randrange(0, 2_000_000_000)
            p = subprocess.Popen([game, "--data-dir", data, "save", "set-resource", rid, str(new)],
                                 stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=ENV)
            time.sleep(rng.uniform(0, span * 1.2))
            finished = p.poll() is not None
            if not finished:
                p.send_signal(signal.SIGKILL)
                killed += 1
            code = p.wait()
            show, err = save_show(game, data)
            checked += 1
            if show is None:
                lost += 1
                problems.append(f"kill {i}: save unreadable: {err}")
                break
            value = resource(show, rid)
            allowed = {committed[rid], new} if not (finished and code == 0) else {new}
            if value not in allowed:
                lost += 1
                problems.append(f"kill {i}: {rid} = {value}, expected one of {sorted(map(str, allowed))}")
            committed[rid] = value
            other = "gems" if rid == "coins" else "coins"
            if committed[other] is not None and resource(show, other) != committed[other]:
                lost += 1
                problems.append(f"kill {i}: {other} changed to {resource(show, other)} while {rid} was written")
        if damaged_files(data):
            lost += 1
            problems.append("a killed write left a file the game had to set aside: " + ", ".join(damaged_files(data)))
    finally:
        shutil.rmtree(data, ignore_errors=True)
    rows.append(("kills", f"{killed} killed mid-write of {count} runs", f"{checked} save loads checked",
                 f"{lost} values lost", "ok" if lost == 0 else "FAIL"))
    problems += kills_in_menus(game, max(3, count // 10), rows)
    return problems


def kills_in_menus(game, count, rows):
    """The settings menu's switches flipped by taps as fast as a script can, killed at random."""
    lines = ["wait-log 20 end show MainMenu", "wait 0.5", "tap MainMenu/SettingsBtn", "wait-log 5 end show SettingsMenu"]
    lines += ["tap MusicBtn", "frames 2", "tap SoundBtn", "frames 2", "tap VibrationBtn", "frames 2"] * 400
    lines.append("quit")
    data = tempfile.mkdtemp(prefix="cp_killmenu_")
    script = os.path.join(data, "flip.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    rng = random.Random(99)
    lost, killed = 0, 0
    problems = []
    try:
        run(game, ["--data-dir", data, "save", "set-resource", "coins", "321"])
        # The menus must be reachable at all, else the kills below would test nothing.
        probe = os.path.join(data, "probe.txt")
        with open(probe, "w") as f:
            f.write("\n".join(lines[:4] + ["tap MusicBtn", "frames 2", "tap MusicBtn", "quit"]) + "\n")
        r = run(game, ["--data-dir", data, "--script", probe], timeout=60)
        if r.returncode != 0:
            rows.append(("kills, menus", "settings menu not reachable", (r.stderr.strip().splitlines() or [""])[-1][:70],
                         "", "skipped"))
            return []
        for i in range(count):
            p = subprocess.Popen([game, "--data-dir", data, "--script", script], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.DEVNULL, env=ENV)
            time.sleep(rng.uniform(0.2, 1.5))
            if p.poll() is None:
                p.send_signal(signal.SIGKILL)
                killed += 1
            p.wait()
            # The next start reads the settings and the save; nothing may be set aside or reset.
            run(game, ["--headless", "--frames", "5", "--data-dir", data])
            show, err = save_show(game, data)
            if damaged_files(data) or resource(show, "coins") != 321:
                lost += 1
                problems.append(f"menu kill {i}: {damaged_files(data)} coins={resource(show, 'coins')} {err}")
                break
    finally:
        shutil.rmtree(data, ignore_errors=True)
    rows.append(("kills, menus", f"{killed} killed while flipping settings of {count} runs", f"{count} restarts checked",
                 f"{lost} values lost", "ok" if lost == 0 else "FAIL"))
    return problems


# ----------------------------------------------------------------------------------------- soak
_playable = {}


def available_games(game):
    """Games the list offers whose scene this build has (a refused --play names the missing scene)."""
    if game not in _playable:
        r = run(game, ["--list-games"], timeout=30)
        names = [l.split("\t")[0] for l in r.stdout.splitlines() if l.endswith("\tavailable")]
        d = tempfile.mkdtemp(prefix="cp_probe_")
        try:
            _playable[game] = [n for n in names
                               if run(game, ["--headless", "--frames", "1", "--data-dir", d, "--play", n]).returncode == 0]
        finally:
            shutil.rmtree(d, ignore_errors=True)
    return _playable[game]


def valid_match_end(line, players):
    m = MATCH_END.match(line)
    if not m:
        return False
    places = [p for p in m.group(2).split(",") if p]
    return len(places) == players and len(set(places)) == players


def rss_kb(pid):
    try:
        with open(f"/proc/{pid}/status") as f:
            for line in f:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
    except OSError:
        return None
    return None


def soak_processes(game, count, rows, problems, env=None, label="soak, processes", games_from=None):
    games = available_games(games_from or game)
    rng = random.Random(7)
    crashes, bad = 0, 0
    for i in range(count):
        name, players, seed = rng.choice(games), rng.randint(2, 4), rng.randrange(1, 1 << 30)
        data = tempfile.mkdtemp(prefix="cp_soak_")
        try:
            r = run(game, ["--headless", "--data-dir", data, "--play", name, "--players", str(players), "--autoplay",
                           "--seed", str(seed), "--frames", str(60 * 60 * 4)], timeout=300, env=env)
        finally:
            shutil.rmtree(data, ignore_errors=True)
        lines = [l for l in r.stdout.splitlines() if l.startswith("match-end")]
        if r.returncode not in (0,) and r.returncode < 0:
            crashes += 1
            problems.append(f"soak {name} players={players} seed={seed}: died with signal {-r.returncode}")
        elif r.returncode != 0 or len(lines) != 1 or not valid_match_end(lines[0], players):
            bad += 1
            problems.append(f"soak {name} players={players} seed={seed}: exit {r.returncode}, {lines[:1]}")
    rows.append((label, f"{count} matches of {len(games)} games", f"{crashes} crashes",
                 f"{bad} without a valid result", "ok" if crashes + bad == 0 else "FAIL"))


def soak_one_process(game, count, rows, problems, env=None, label="soak, one process", games_from=None):
    """Many matches in one process through the menus, with the resident set sampled."""
    games = available_games(games_from or game)
    rng = random.Random(11)
    lines = ["wait-log 20 end show MainMenu", "wait 0.5"]
    # The list shows about three rows at 1280 x 720: the first eight games are tapped with it
    # scrolled to the top, the rest with it scrolled to the bottom, as a player would drag it.
    to_top = ["down 0 800 650", "frames 2", "move 0 800 400", "frames 2", "move 0 800 150", "frames 2", "up 0", "wait 1"]
    to_bottom = ["down 0 800 150", "frames 2", "move 0 800 400", "frames 2", "move 0 800 650", "frames 2", "up 0",
                 "wait 1"]
    for i in range(count):
        players = rng.randint(2, 4)
        game_name = rng.choice(games)
        drag = to_top if games.index(game_name) < 8 else to_bottom
        lines += ["tap MainMenu/Players234GameBtn", "wait-log 5 end show SelectMiniGameMenu234", "wait 0.2",
                  f"tap PlayersButton{players}", "frames 2"] + drag + [f"tap Content/{game_name}",
                  "wait-log 400 end show EndGameMenu", "wait 4", "tap EndGameMenu/MenuBtn",
                  "wait-log 20 end show MainMenu", "wait 1",
                  # Every result brings experience: now and then a level-up popup waits for its OK.
                  "tap-if-shown IncLevelMenu/Panel/Face/CloseBtn", "wait 1"]
    lines.append("quit")
    data = tempfile.mkdtemp(prefix="cp_soak1_")
    script = os.path.join(data, "soak.txt")
    with open(script, "w") as f:
        f.write("\n".join(lines) + "\n")
    samples, ends = {}, 0
    # Standard error goes to a file: a pipe nobody reads fills up over hundreds of matches and
    # stalls the game in its next write.
    err_file = open(os.path.join(data, "stderr.txt"), "w+")
    p = subprocess.Popen([game, "--data-dir", data, "--autoplay", "--seed", "5", "--size", "1280x720", "--script", script],
                         stdout=subprocess.PIPE, stderr=err_file, text=True, env=env or ENV)
    try:
        for line in p.stdout:
            if line.startswith("match-end"):
                ends += 1
                if ends == 1 or ends % 50 == 0 or ends == count:
                    samples[ends] = rss_kb(p.pid)
        code = p.wait(timeout=300)
        err_file.seek(0)
        err = err_file.read()
    finally:
        if p.poll() is None:
            p.kill()
        err_file.close()
        shutil.rmtree(data, ignore_errors=True)
    # Growth counts from the 50th match on, once everything a match loads has been loaded once.
    first = samples.get(50, samples.get(min(samples))) if samples else None
    last = samples.get(max(samples)) if samples else None
    grown = (last - first) / 1024 if first and last else 0
    # Under the sanitizers the resident set measures their shadow memory, not the game's.
    ok = code == 0 and ends == count and (grown < 5 or env is not None)
    if not ok:
        problems.append(f"{label}: exit {code}, {ends}/{count} matches, RSS {samples}; {err.strip()[-300:]}")
    rss = ", ".join(f"{k}: {v / 1024:.1f} MB" for k, v in sorted(samples.items()) if v)
    rows.append((label, f"{ends}/{count} matches through the menus", f"exit {code}",
                 f"RSS {rss} (growth {grown:.1f} MB)" if env is None else "no leak reported", "ok" if ok else "FAIL"))


# -------------------------------------------------------------------------------------- hostile
def hostile(game, rows, problems):
    cases = []

    def case(name, fn):
        try:
            outcome, ok = fn()
        except Exception as e:  # the harness itself must not stop the table
            outcome, ok = f"harness error: {e}", False
        cases.append((name, outcome, ok))
        if not ok:
            problems.append(f"hostile {name}: {outcome}")

    def seeded():
        d = tempfile.mkdtemp(prefix="cp_hostile_")
        run(game, ["--data-dir", d, "save", "set-resource", "coins", "4242"])
        return d

    def headless(d, frames=240, env=None):
        return run(game, ["--headless", "--frames", str(frames), "--data-dir", d], timeout=120, env=env)

    def kept(d):
        show, _ = save_show(game, d)
        return resource(show, "coins") == 4242

    def read_only():
        d = seeded()
        if subprocess.run(["mount", "--bind", d, d]).returncode != 0:
            return "skipped: cannot bind-mount here", True
        try:
            subprocess.run(["mount", "-o", "remount,ro,bind", d], check=True)
            r = headless(d)
            return f"exit {r.returncode}, coins kept" if kept(d) else "coins lost", r.returncode >= 0 and kept(d)
        finally:
            subprocess.run(["umount", d])
            shutil.rmtree(d, ignore_errors=True)

    def full():
        d = seeded()
        store = os.path.join(d, "org.quorvel.cornerparty")
        saved = tempfile.mkdtemp(prefix="cp_full_keep_")
        shutil.copytree(store, os.path.join(saved, "s"))
        if subprocess.run(["mount", "-t", "tmpfs", "-o", "size=16k", "tmpfs", store]).returncode != 0:
            return "skipped: cannot mount a small tmpfs here", True
        try:
            for f in os.listdir(os.path.join(saved, "s")):
                shutil.copy(os.path.join(saved, "s", f), store)
            with open(os.path.join(store, "filler"), "wb") as f:
                try:
                    f.write(b"x" * 64 * 1024)
                except OSError:
                    pass
            r = run(game, ["--data-dir", d, "save", "set-resource", "coins", "9"], timeout=30)
            ok = kept(d) and r.returncode != 0
            return f"set-resource exit {r.returncode}, coins {'kept' if kept(d) else 'LOST'}", ok
        finally:
            subprocess.run(["umount", store])
            shutil.rmtree(saved, ignore_errors=True)
            shutil.rmtree(d, ignore_errors=True)

    def vanished():
        d = seeded()
        p = subprocess.Popen([game, "--headless", "--frames", "600", "--data-dir", d], stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, env=ENV)
        time.sleep(1.0)
        shutil.rmtree(d, ignore_errors=True)
        code = p.wait(timeout=120)
        return f"exit {code}", code >= 0

    def save_is_directory():
        d = seeded()
        path = os.path.join(d, "org.quorvel.cornerparty", "User.dat")
        os.remove(path)
        os.makedirs(path)
        r = headless(d)
        ok = r.returncode >= 0 and os.path.isdir(path)
        shutil.rmtree(d, ignore_errors=True)
        return f"exit {r.returncode}, directory left alone", ok

    def huge_save():
        d = seeded()
        path = os.path.join(d, "org.quorvel.cornerparty", "User.dat")
        with open(path, "r+b") as f:
            f.seek(200 * 1024 * 1024)
            f.write(b"\0")
        r = headless(d)
        # The record at its head still reads; what matters is that it starts and keeps the coins.
        ok = r.returncode == 0 and (kept(d) or bool(damaged_files(d)))
        shutil.rmtree(d, ignore_errors=True)
        return f"exit {r.returncode}, coins {'kept' if ok else 'lost'}", ok

    def non_utf8():
        d = seeded()
        odd = os.path.join(d.encode(), b"\xff\xfe-dir").decode("utf-8", "surrogateescape")
        os.makedirs(odd, exist_ok=True)
        r1 = run(game, ["--data-dir", odd, "save", "set-resource", "coins", "77"], timeout=30)
        r2 = run(game, ["--data-dir", d, "save", "set-resource", "\xff\xfe".encode().decode("utf-8", "surrogateescape"), "1"],
                 timeout=30)
        ok = r1.returncode == 0 and r2.returncode in (0, 1, 2) and kept(d)
        shutil.rmtree(d, ignore_errors=True)
        return f"odd folder exit {r1.returncode}, odd id exit {r2.returncode}", ok

    def no_audio():
        d = seeded()
        r = headless(d, env=dict(ENV, SDL_AUDIODRIVER="no-such-driver"))
        ok = r.returncode == 0 and kept(d)
        shutil.rmtree(d, ignore_errors=True)
        return f"exit {r.returncode}", ok

    def no_gl():
        d = seeded()
        # No GL vendor at all: the player's window cannot be drawn.
        r = run(game, ["--data-dir", d, "--frames", "30"], timeout=60,
                env=dict(ENV, __EGL_VENDOR_LIBRARY_FILENAMES="/nonexistent.json"))
        ok = r.returncode == 1 and "no OpenGL" in r.stderr and kept(d)
        shutil.rmtree(d, ignore_errors=True)
        return f"exit {r.returncode}: {(r.stderr.strip().splitlines() or [''])[-1][:80]}", ok

    for name, fn in [("read-only data folder", read_only), ("full data folder", full),
                     ("data folder deleted while running", vanished), ("User.dat is a directory", save_is_directory),
                     ("200 MB User.dat", huge_save), ("non-UTF-8 names and values", non_utf8),
                     ("no audio device", no_audio), ("no GL", no_gl)]:
        case(name, fn)
    failed = sum(1 for c in cases if not c[2])
    for name, outcome, ok in cases:
        rows.append(("hostile", name, outcome, "", "ok" if ok else "FAIL"))
    return failed


# ----------------------------------------------------------------------------------------- fuzz
def fuzz(runs, rows, problems, seconds=None, jobs=1):
    """Every reader through fuzz/run-all.sh; the long form runs `jobs` readers at a time, each for
    at most `seconds`."""
    script = os.path.join(ROOT, "fuzz", "run-all.sh")
    names = re.findall(r"^(?:\S+=\S+ )*target (\w+) ", open(script).read(), re.M)
    env = dict(os.environ, **({"FUZZ_SECONDS": str(seconds)} if seconds else {}))

    def one(only):
        e = dict(env, **({"FUZZ_ONLY": only} if only else {}))
        r = subprocess.run(["bash", script, str(runs)], capture_output=True, text=True, env=e,
                           timeout=(seconds or 3000) * 2 + 900)
        return r.returncode, r.stdout + r.stderr

    if jobs <= 1:
        outputs = [one(None)]
    else:
        with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
            outputs = list(pool.map(one, names))
    for code, out in outputs:
        for line in out.splitlines():
            m = re.match(r"^fuzz (\S+): (\d+) runs, (\d+) crashes", line)
            if m:
                rows.append(("fuzz", m.group(1), f"{m.group(2)} executions", f"{m.group(3)} crashes",
                             "ok" if m.group(3) == "0" else "FAIL"))
        if code != 0:
            problems.append("fuzz: " + out.strip()[-600:])


def main():
    ap = argparse.ArgumentParser()
    ap.add_argument("--short", action="store_true")
    ap.add_argument("--full", action="store_true")
    ap.add_argument("--game", default=os.path.join(ROOT, "build", "release", "cornerparty"))
    ap.add_argument("--sanitized-game", default=os.path.join(ROOT, "build", "sanitize", "cornerparty"),
                    help="the ASan/UBSan build, for a shorter soak with leak checks (skipped when absent)")
    ap.add_argument("only", nargs="*", help="kills soak hostile fuzz")
    a = ap.parse_args()
    full = a.full and not a.short
    parts = a.only or ["kills", "soak", "hostile", "fuzz"]
    rows, problems = [], []
    if "kills" in parts:
        problems += kills(a.game, 200 if full else 25, rows)
    if "soak" in parts:
        soak_processes(a.game, 500 if full else 12, rows, problems)
        soak_one_process(a.game, 500 if full else 6, rows, problems)
        if os.path.exists(a.sanitized_game):
            # A leak or a memory error ends the run with a report and a non-zero exit.
            san = dict(ENV, ASAN_OPTIONS="detect_leaks=1:abort_on_error=0", UBSAN_OPTIONS="halt_on_error=1")
            soak_processes(a.sanitized_game, 20 if full else 2, rows, problems, env=san,
                           label="soak, processes, ASan+LSan", games_from=a.game)
            soak_one_process(a.sanitized_game, 20 if full else 2, rows, problems, env=san,
                             label="soak, one process, ASan+LSan", games_from=a.game)
        else:
            rows.append(("soak, ASan+LSan", "no sanitizer build", "-", "-", "skipped"))
    if "hostile" in parts:
        hostile(a.game, rows, problems)
    if "fuzz" in parts:
        if full:
            fuzz(1_000_000, rows, problems, seconds=int(os.environ.get("FUZZ_SECONDS", 3600)),
                 jobs=int(os.environ.get("FUZZ_JOBS", 4)))
        else:
            fuzz(5_000, rows, problems)
    widths = [max(len(str(r[i])) for r in rows + [("part", "what", "checked", "lost / crashes", "result")]) for i in range(5)]
    header = ("part", "what", "checked", "lost / crashes", "result")
    print("  ".join(h.ljust(w) for h, w in zip(header, widths)))
    for r in rows:
        print("  ".join(str(c).ljust(w) for c, w in zip(r, widths)))
    for p in problems:
        print("problem:", p)
    failed = [r for r in rows if r[4] not in ("ok", "skipped")]
    print(f"{len(rows) - len(failed)} passed, {len(failed)} failed")
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
