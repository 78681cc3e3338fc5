#!/usr/bin/env python3
"""Makes a home folder whose Documents/tallo.sqlite holds ROWS expenses ending today (ten
years of them: about 270 a day at a million), twenty regular payments started years ago,
500 plans and the six default tags, with the sign-in skipped, for timing the app's start on a
full store:

    bench/startup/filled_home.py /tmp/home-1m 1000000
    HOME=/tmp/home-1m QT_QPA_PLATFORM=offscreen build/bench/bench/startup/bench_startup_probe

With a third argument "pending", every row is left pending, as in a store that has never
been synced: signing in then pushes them all.
"""
import datetime
import os
import random
import sqlite3
import sys
import uuid

SCHEMA = [
    """CREATE TABLE "tags" ("id" TEXT NOT NULL, "name" TEXT NOT NULL, "color" TEXT NOT NULL,
    "icon" TEXT NOT NULL DEFAULT '', "sort_order" INTEGER NOT NULL DEFAULT 0,
    "updated_at_ms" INTEGER NOT NULL,
    "deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)),
    "pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), PRIMARY KEY ("id"))""",
    """CREATE TABLE "expenses" ("id" TEXT NOT NULL, "title" TEXT NOT NULL,
    "note" TEXT NOT NULL DEFAULT '', "amount_minor" INTEGER NOT NULL, "currency" TEXT NOT NULL,
    "tag_id" TEXT NULL, "spent_on" TEXT NOT NULL, "recurrence" TEXT NOT NULL DEFAULT 'none',
    "recurrence_until" TEXT NULL, "updated_at_ms" INTEGER NOT NULL,
    "deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)),
    "pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), PRIMARY KEY ("id"))""",
    """CREATE TABLE "wishlist_items" ("id" TEXT NOT NULL, "title" TEXT NOT NULL,
    "note" TEXT NOT NULL DEFAULT '', "amount_minor" INTEGER NOT NULL, "currency" TEXT NOT NULL,
    "priority" INTEGER NOT NULL DEFAULT 2, "tag_id" TEXT NULL, "planned_on" TEXT NULL,
    "purchased" INTEGER NOT NULL DEFAULT 0 CHECK ("purchased" IN (0, 1)),
    "updated_at_ms" INTEGER NOT NULL,
    "deleted" INTEGER NOT NULL DEFAULT 0 CHECK ("deleted" IN (0, 1)),
    "pending" INTEGER NOT NULL DEFAULT 1 CHECK ("pending" IN (0, 1)), PRIMARY KEY ("id"))""",
    """CREATE TABLE "key_values" ("key" TEXT NOT NULL, "value" TEXT NOT NULL,
    PRIMARY KEY ("key"))""",
]
TAGS = [("7a000001-0000-4000-8000-00000000000%d" % (i + 1), name, color, icon)
        for i, (name, color, icon) in enumerate([
            ("Еда", "#F0B13F", "food"), ("Транспорт", "#419AED", "transport"),
            ("Дом", "#5AAE69", "home"), ("Развлечения", "#D977BF", "fun"),
            ("Здоровье", "#F5688A", "health"), ("Подписки", "#9585F4", "subs")])]
TITLES = ["Coffee", "Lunch", "Groceries", "Taxi", "Metro", "Cinema", "Pharmacy", "Books",
          "Dinner", "Bakery", "Fuel", "Market"]


def main():
    if len(sys.argv) not in (3, 4) or sys.argv[3:] not in ([], ["pending"]):
        sys.exit("usage: filled_home.py HOME ROWS [pending]")
    home, rows = sys.argv[1], int(sys.argv[2])
    pending = 1 if sys.argv[3:] == ["pending"] else 0
    docs = os.path.join(home, "Documents")
    os.makedirs(docs, exist_ok=True)
    path = os.path.join(docs, "tallo.sqlite")
    for suffix in ("", "-wal", "-shm"):
        if os.path.exists(path + suffix):
            os.remove(path + suffix)
    rnd = random.Random(2027)
    today = datetime.date.today()
    days = 3650
    first = today - datetime.timedelta(days=days - 1)
    stamp0 = int(datetime.datetime.combine(first, datetime.time()).timestamp() * 1000)
    db = sqlite3.connect(path)
    db.execute("PRAGMA journal_mode = WAL")
    for sql in SCHEMA:
        db.execute(sql)
    db.executemany('INSERT INTO "tags" VALUES (?, ?, ?, ?, ?, ?, 0, ?)',
                   [(t[0], t[1], t[2], t[3], i, stamp0, pending) for i, t in enumerate(TAGS)])

    def expenses():
        for i in range(rows):
            day = first + datetime.timedelta(days=i * days // rows)
            yield (str(uuid.UUID(int=rnd.getrandbits(128), version=4)), TITLES[i % len(TITLES)],
                   "note" if i % 9 == 0 else "", rnd.randrange(100, 500_000),
                   "USD" if i % 6 == 0 else "RUB", TAGS[i % 6][0], day.isoformat(), "none", None,
                   stamp0 + (i * days // rows) * 86_400_000 + i % 86_400_000, 0, pending)
        for r in range(20):
            start = first + datetime.timedelta(days=r * 97)
            yield (str(uuid.UUID(int=rnd.getrandbits(128), version=4)), "Payment %d" % r, "",
                   100_000 + r * 1000, "RUB", TAGS[5][0], start.isoformat(),
                   ["monthly", "weekly", "yearly", "monthly"][r % 4], None, stamp0, 0, pending)
    db.executemany('INSERT INTO "expenses" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
                   expenses())
    db.executemany(
        'INSERT INTO "wishlist_items" VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?)',
        [(str(uuid.UUID(int=rnd.getrandbits(128), version=4)), "Plan %d" % i, "",
          rnd.randrange(0, 2_000_000), "RUB" if i % 3 else "USD", 1 + i % 3, None,
          (today + datetime.timedelta(days=i % 60)).isoformat() if i % 2 else None,
          1 if i % 10 == 0 else 0, stamp0 + i, pending) for i in range(500)])
    db.execute("""INSERT INTO "key_values" VALUES ('onboarding.skipped', '1')""")
    db.execute("PRAGMA user_version = 3")
    db.commit()
    db.execute("PRAGMA wal_checkpoint(TRUNCATE)")
    db.close()
    print(path)


if __name__ == "__main__":
    main()
