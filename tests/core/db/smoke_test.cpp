/*
 * Opens a store on a new temporary file, seeds it and expects six pending tags.
 */
#include "core/db/database.h"
#include "support/async.h"
#include "support/temp_dir.h"

namespace dravik {
namespace {
using test::await;
class Smoke : public test::TempDirTest { };
TEST_F(Smoke, Opens)
{
    AppDatabase db(path("tallo.sqlite"));
    await(db.seedIfEmpty());
    EXPECT_EQ(await(db.pendingTags()).size(), 6);
}
} // namespace
} // namespace dravik
