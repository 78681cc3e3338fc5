#!/usr/bin/env python3
"""A new device's first pull of a large account, page by page, against a real server.

Fills the server's database (its own schema, written directly) with N expense rows for one
account, starts dravik-sync-server on 127.0.0.1, pulls from cursor 0 until "more" is false
with a plain HTTP client, then does the same with several clients at once. Prints the time,
the pages and the server's resident memory (VmRSS sampled, and VmHWM) before, during and
after.

  bench/server/pull_million.py --server build/test-release/server/dravik-sync-server
  ... --postgres          the same over a throwaway PostgreSQL cluster (tests/server/pg-cluster)
"""
import argparse
import http.client
import json
import os
import re
import shutil
import signal
import sqlite3
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.dirname(os.path.dirname(HERE))

# The rows are made by the database itself (no row passes through Python). One expense in
# the wire form the app sends, 270 to 280 bytes, with a random-looking id.
SQLITE_FILL = """
WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < :rows)
INSERT INTO sync_rows (account_id, tbl, id, seq, updated_at_ms, body)
SELECT :account, 1, printf('%08x-%04x-4%03x-8%03x-%012x', (i * 2654435761) % 4294967296,
           i % 65536, i % 4096, (i / 4096) % 4096, i),
       i, 1700000000000 + i,
       printf(:body, (i * 2654435761) % 4294967296, i % 65536, i % 4096, (i / 4096) % 4096, i, i,
              100 + i % 100000, i % 100, 1 + i % 12, 1 + i % 28, 1700000000000 + i)
FROM n
"""
SQLITE_BODY = ('{"id":"%08x-%04x-4%03x-8%03x-%012x","title":"Coffee and a croissant %d",'
               '"note":"on the way to work, paid by card","amount_minor":%d,"currency":"RUB",'
               '"tag_id":"8f2d0c4e-6a51-4b9e-9f3a-2c7d1e5b0a%02d","spent_on":"2026-%02d-%02d",'
               '"recurrence":"none","recurrence_until":null,"updated_at_ms":%d,"deleted":false}')

PG_FILL = """
INSERT INTO sync_rows (account_id, tbl, id, seq, updated_at_ms, body)
SELECT :'account', 1, id, i, 1700000000000 + i,
       '{"id":"' || id || '","title":"Coffee and a croissant ' || i || '",'
       '"note":"on the way to work, paid by card","amount_minor":' || (100 + i % 100000) ||
       ',"currency":"RUB","tag_id":"8f2d0c4e-6a51-4b9e-9f3a-2c7d1e5b0a' || lpad((i % 100)::text, 2, '0') ||
       '","spent_on":"2026-' || lpad((1 + i % 12)::text, 2, '0') || '-' || lpad((1 + i % 28)::text, 2, '0') ||
       '","recurrence":"none","recurrence_until":null,"updated_at_ms":' || (1700000000000 + i) ||
       ',"deleted":false}'
FROM (SELECT i, lpad(to_hex((i * 2654435761) % 4294967296), 8, '0') || '-' || lpad(to_hex(i % 65536), 4, '0')
             || '-4' || lpad(to_hex(i % 4096), 3, '0') || '-8' || lpad(to_hex((i / 4096) % 4096), 3, '0')
             || '-' || lpad(to_hex(i), 12, '0') AS id
      FROM generate_series(1::bigint, :rows) AS i) AS g;
"""


class Server:
    def __init__(self, binary, database, folder, name):
        self.log = os.path.join(folder, name + ".log")
        args = [binary, "--port", "0", "--database", database, "--mail-log",
                os.path.join(folder, "mail.log"), "--secret-file", os.path.join(folder, "secret"),
                "--log-requests", "false"]
        with open(self.log, "w") as out:
            self.proc = subprocess.Popen(args, stdout=out, stderr=subprocess.STDOUT)
        self.port = 0
        deadline = time.time() + 30
        while time.time() < deadline and not self.port:
            if self.proc.poll() is not None:
                sys.exit("the server stopped: " + open(self.log).read())
            m = re.search(r"listening on https?://[^ ]+:(\d+)", open(self.log).read())
            if m:
                self.port = int(m.group(1))
            else:
                time.sleep(0.05)
        if not self.port:
            sys.exit("the server did not start: " + open(self.log).read())

    def memory(self):
        """(VmRSS, VmHWM) in KiB."""
        fields = {}
        with open(f"/proc/{self.proc.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0])
        return fields["VmRSS"], fields["VmHWM"]

    def stop(self):
        self.proc.send_signal(signal.SIGTERM)
        self.proc.wait(60)


class Sampler:
    """The highest VmRSS seen while it runs, sampled every 5 ms."""

    def __init__(self, server):
        self.server, self.peak, self.running = server, 0, True
        self.thread = threading.Thread(target=self.run)
        self.thread.start()

    def run(self):
        while self.running:
            self.peak = max(self.peak, self.server.memory()[0])
            time.sleep(0.005)

    def stop(self):
        self.running = False
        self.thread.join()
        return self.peak


def post(conn, path, body, token=None):
    headers = {"Content-Type": "application/json"}
    if token:
        headers["Authorization"] = "Bearer " + token
    conn.request("POST", path, body=json.dumps(body), headers=headers)
    r = conn.getresponse()
    data = r.read()
    if r.status != 200:
        sys.exit(f"{path}: {r.status} {data[:200]!r}")
    return data


def sign_in(server, folder, email):
    conn = http.client.HTTPConnection("127.0.0.1", server.port, timeout=60)
    post(conn, "/v1/auth/request", {"email": email})
    code = None
    for line in open(os.path.join(folder, "mail.log")):
        marker = " to " + email + ": sign-in code "
        if marker in line:
            code = line.split(marker)[1].strip()
    answer = json.loads(post(conn, "/v1/auth/verify",
                             {"email": email, "code": code, "device_name": "desktop"}))
    return answer["token"], answer["account_id"]


TAIL = re.compile(rb'"cursor":(\d+),"more":(true|false)')


def pull_all(port, token, check=False):
    """Pulls from cursor 0 to the end; returns (pages, rows, largest page in bytes)."""
    conn = http.client.HTTPConnection("127.0.0.1", port, timeout=120)
    cursor, pages, rows, largest, seen = 0, 0, 0, 0, set()
    while True:
        body = post(conn, "/v1/sync", {"cursor": cursor, "changes": {
            "tags": [], "expenses": [], "wishlist": []}}, token)
        pages += 1
        largest = max(largest, len(body))
        if check:
            answer = json.loads(body)
            page = answer["changes"]["expenses"]
            for row in page:
                if row["id"] in seen:
                    sys.exit("a row came twice: " + row["id"])
                seen.add(row["id"])
            rows += len(page)
            cursor, more = answer["cursor"], answer["more"]
        else:
            rows += body.count(b'"updated_at_ms"')
            m = TAIL.search(body, len(body) - 64)
            cursor, more = int(m.group(1)), m.group(2) == b"true"
        if not more:
            return pages, rows, largest


def mib(kib):
    return f"{kib / 1024:.1f} MiB"


def open_database(postgres, folder, cluster_state):
    """The server's database: a throwaway PostgreSQL cluster, or an SQLite file in `folder`."""
    if postgres:
        subprocess.run(["bash", os.path.join(ROOT, "tests/server/pg-cluster"), "start", cluster_state], check=True)
        conninfo = open(cluster_state).read().strip()
        return "postgres:" + conninfo, conninfo
    return os.path.join(folder, "sync.sqlite"), None


def fill(database, conninfo, postgres, rows, account, folder):
    """Writes `rows` expense rows of `account` straight into the server's tables."""
    started = time.time()
    if postgres:
        script = os.path.join(folder, "fill.sql")
        with open(script, "w") as f:
            f.write(PG_FILL)
            f.write("UPDATE accounts SET seq = :rows, row_count = :rows, byte_count = "
                    "(SELECT SUM(octet_length(body)) FROM sync_rows WHERE account_id = :'account') "
                    "WHERE id = :'account';\n")
        subprocess.run(["psql", "-q", "-v", "ON_ERROR_STOP=1", "-v", f"rows={rows}",
                        "-v", f"account={account}", "-d", conninfo, "-f", script], check=True)
    else:
        db = sqlite3.connect(database)
        db.execute(SQLITE_FILL, {"rows": rows, "account": account, "body": SQLITE_BODY})
        db.execute("UPDATE accounts SET seq = :rows, row_count = :rows, byte_count = "
                   "(SELECT SUM(LENGTH(CAST(body AS BLOB))) FROM sync_rows WHERE account_id = :account) "
                   "WHERE id = :account", {"rows": rows, "account": account})
        db.commit()
        db.close()
    print(f"filled {rows} expense rows in {time.time() - started:.1f} s "
          f"({'PostgreSQL' if postgres else 'SQLite'})")


def main():
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--server", default=os.path.join(ROOT, "build/test-release/server/dravik-sync-server"))
    p.add_argument("--rows", type=int, default=1_000_000)
    p.add_argument("--clients", type=int, default=4)
    p.add_argument("--postgres", action="store_true")
    args = p.parse_args()

    folder = tempfile.mkdtemp(prefix="dravik-pull-bench.")
    cluster_state = os.path.join(folder, "pg.conninfo")
    try:
        database, conninfo = open_database(args.postgres, folder, cluster_state)

        # The server makes its schema and the account; then it stops and the rows go in.
        server = Server(args.server, database, folder, "setup")
        token, account = sign_in(server, folder, "bench@example.com")
        server.stop()

        fill(database, conninfo, args.postgres, args.rows, account, folder)
        server = Server(args.server, database, folder, "bench")
        time.sleep(0.5)
        idle = server.memory()[0]
        print(f"server idle: VmRSS {mib(idle)}")

        sampler = Sampler(server)
        started = time.time()
        pages, rows, largest = pull_all(server.port, token, check=True)
        elapsed = time.time() - started
        peak = sampler.stop()
        if rows != args.rows:
            sys.exit(f"pulled {rows} rows of {args.rows}")
        time.sleep(2)
        after, hwm = server.memory()
        print(f"one pull from cursor 0: {rows} rows in {pages} pages (largest {largest / 1048576:.2f} MiB) "
              f"in {elapsed:.1f} s; VmRSS peak {mib(peak)}, 2 s after {mib(after)}, VmHWM {mib(hwm)}")

        sampler = Sampler(server)
        results = [None] * args.clients
        def client(n):
            results[n] = pull_all(server.port, token)
        threads = [threading.Thread(target=client, args=(n,)) for n in range(args.clients)]
        started = time.time()
        for t in threads:
            t.start()
        for t in threads:
            t.join()
        elapsed = time.time() - started
        peak = sampler.stop()
        for r in results:
            if not r or r[1] != args.rows:
                sys.exit(f"a concurrent pull ended with {r}")
        time.sleep(2)
        after, hwm = server.memory()
        print(f"{args.clients} concurrent pulls from cursor 0: {results[0][0]} pages each in {elapsed:.1f} s; "
              f"VmRSS peak {mib(peak)}, 2 s after {mib(after)}, VmHWM {mib(hwm)}")
        server.stop()
    finally:
        if args.postgres:
            subprocess.run(["bash", os.path.join(ROOT, "tests/server/pg-cluster"), "stop", cluster_state])
        shutil.rmtree(folder, ignore_errors=True)


if __name__ == "__main__":
    main()
