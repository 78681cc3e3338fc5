#!/usr/bin/env python3
"""A new device's first sync of a large account through the real server, with the app's engine.

Fills a server database with N expense rows of one account (bench/server/pull_million.py's
fill), starts dravik-sync-server on 127.0.0.1, and runs bench_first_sync: the app's own
SyncEngine and store file, syncing once from cursor 0 until the last page. Prints the time
until that sync completed, its requests (pages), the rows stored, the client's peak memory
(VmHWM) and the server's (VmRSS sampled, VmHWM), and the server's memory afterwards.

  cmake --preset bench && cmake --build build/bench --target bench_first_sync dravik-sync-server
  bench/sync/first_sync_million.py [--rows 1000000] [--postgres]
"""
import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))
sys.path.insert(0, os.path.join(ROOT, "bench", "server"))
import pull_million as pm  # noqa: E402


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--server", default=os.path.join(ROOT, "build/bench/server/dravik-sync-server"))
    p.add_argument("--client", default=os.path.join(ROOT, "build/bench/bench/sync/bench_first_sync"))
    p.add_argument("--rows", type=int, default=1_000_000)
    p.add_argument("--postgres", action="store_true")
    args = p.parse_args()

    folder = tempfile.mkdtemp(prefix="dravik-first-sync.")
    cluster_state = os.path.join(folder, "pg.conninfo")
    try:
        database, conninfo = pm.open_database(args.postgres, folder, cluster_state)
        server = pm.Server(args.server, database, folder, "setup")
        token, account = pm.sign_in(server, folder, "bench@example.com")
        server.stop()
        pm.fill(database, conninfo, args.postgres, args.rows, account, folder)

        server = pm.Server(args.server, database, folder, "bench")
        time.sleep(0.5)
        print(f"server idle: VmRSS {pm.mib(server.memory()[0])}")
        store = os.path.join(folder, "device")
        os.mkdir(store)
        sampler = pm.Sampler(server)
        started = time.time()
        result = subprocess.run([args.client, f"http://127.0.0.1:{server.port}", token, store],
                                capture_output=True, text=True)
        elapsed = time.time() - started
        peak = sampler.stop()
        sys.stdout.write(result.stdout)
        if result.returncode != 0:
            sys.exit("the client failed: " + result.stderr)
        time.sleep(2)
        after, hwm = server.memory()
        print(f"client process {elapsed:.1f} s in all; server VmRSS peak {pm.mib(peak)}, "
              f"2 s after {pm.mib(after)}, VmHWM {pm.mib(hwm)}")
        server.stop()
    finally:
        if args.postgres:
            subprocess.run(["bash", os.path.join(ROOT, "tests/server/pg-cluster"), "stop", cluster_state])
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
