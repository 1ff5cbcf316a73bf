/*
 * Checks the key-value store on real SQLite files: values, deletion, change reports, damaged
 * content and failed opening. Each test has a temporary folder of its own, and a second Store on
 * the same folder shows what has really reached the file. Where a test needs content that the
 * store itself would not write, it goes to the file with plain SQL or raw bytes.
 */
#include "engine/store/store.h"

#include "tests/support/temp_folder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <fstream>
#include <iterator>

namespace engine {
namespace {

using korvalen::test::TempFolder;
using ::testing::HasSubstr;

class StoreTest : public ::testing::Test {
 protected:
  TempFolder folder;
};

// Runs SQL on a store file behind the store's back, as another client would.
void execRaw(const std::filesystem::path& file, const char* sql) {
  // Opening creates the file if it is missing, which lets tests prepare a database before a Store
  // sees it.
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  char* message = nullptr;
  const int result = sqlite3_exec(db, sql, nullptr, nullptr, &message);
  // The text is copied because SQLite's message must be freed, and the connection is closed before
  // the check so that a failing statement does not leave it open.
  const std::string text = message ? message : "";
  sqlite3_free(message);
  sqlite3_close(db);
  ASSERT_EQ(result, SQLITE_OK) << text;
}

// Keep this in the byte order of the keys, since entries() is compared with the list as it stands.
// It includes both ends of the int range and an empty string, which must stay distinct from a
// missing value.
const std::vector<StoreEntry> sampleEntries = {
    {"Altın", -3},
    {"BölümNo", 7},
    {"Bıçak Saplanan Bitiş", std::string("Gösterildi")},
    {"Ses", std::string("Açık")},
    {"boş", std::string()},
    {"en büyük", INT_MAX},
    {"en küçük", INT_MIN},
    {"satırlar", std::string("bir\niki\t🔪 \"üç\"")},
};

void writeAll(Store& store, const std::vector<StoreEntry>& entries) {
  for (const auto& entry : entries) {
    if (const int* number = std::get_if<int>(&entry.value))
      store.setInt(entry.key, *number);
    else
      store.setString(entry.key, std::get<std::string>(entry.value));
  }
}

TEST_F(StoreTest, KeepsBothKindsByUtf8KeyAcrossReopen) {
  {
    // The block closes this store before the next one opens, so the values read below come from
    // the file.
    Store store(folder.path());
    writeAll(store, sampleEntries);
  }

  const Store reopened(folder.path());
  for (const auto& entry : sampleEntries) {
    SCOPED_TRACE(entry.key);
    EXPECT_TRUE(reopened.hasKey(entry.key));
    EXPECT_EQ(reopened.get(entry.key), entry.value);
    // The defaults 42 and "yok" are not among the samples, so a value that was lost cannot pass
    // for one that was read.
    if (const int* number = std::get_if<int>(&entry.value))
      EXPECT_EQ(reopened.getInt(entry.key, 42), *number);
    else
      EXPECT_EQ(reopened.getString(entry.key, "yok"), std::get<std::string>(entry.value));
  }
  // Ordered by key bytes: "Bö" (C3 B6) sorts before "Bı" (C4 B1).
  EXPECT_EQ(reopened.entries(), sampleEntries);
}

TEST_F(StoreTest, KeyHoldsOneKindAndTheOtherKindReadsAsDefault) {
  Store store(folder.path());
  EXPECT_EQ(store.getInt("Altın", 5), 5);
  EXPECT_EQ(store.getString("Altın", "yok"), "yok");
  EXPECT_FALSE(store.get("Altın"));

  store.setInt("Altın", 120);
  EXPECT_EQ(store.getString("Altın", "yok"), "yok");
  EXPECT_EQ(store.getInt("Altın"), 120);

  store.setString("Altın", "120");
  // The text "120" is not converted to a number. Writing the other kind replaces the entry, so the
  // key is still listed once.
  EXPECT_EQ(store.getInt("Altın", -1), -1);
  EXPECT_EQ(store.getString("Altın"), "120");
  EXPECT_EQ(store.entries().size(), 1u);
}

TEST_F(StoreTest, DeleteKeyAndDeleteAll) {
  Store store(folder.path());
  writeAll(store, sampleEntries);

  store.deleteKey("BölümNo");
  // Deleting a key that was never written does nothing, so the count drops by one and not two.
  store.deleteKey("hiç yazılmadı");
  EXPECT_FALSE(store.hasKey("BölümNo"));
  EXPECT_EQ(store.getInt("BölümNo", 1), 1);
  EXPECT_TRUE(store.hasKey("Altın"));
  EXPECT_EQ(store.entries().size(), sampleEntries.size() - 1);

  store.deleteAll();
  EXPECT_TRUE(store.entries().empty());
  EXPECT_FALSE(store.hasKey("Altın"));
  // A second store opened while the first is still open finds the file empty as well.
  EXPECT_TRUE(Store(folder.path()).entries().empty());
}

TEST_F(StoreTest, ObserverSeesEveryChangeAfterItIsCommitted) {
  Store store(folder.path());
  const Store otherConnection(folder.path());
  std::vector<std::string> seen;
  // String values arrive as views, so the line copies them into its own string before it is kept
  // in seen.
  store.setObserver([&](const StoreChange& change) {
    std::string line;
    switch (change.kind) {
      case StoreChange::Kind::Set:
        line = std::string(change.key) + "=";
        if (const int* number = std::get_if<int>(&change.value))
          line += std::to_string(*number);
        else
          line += "'" + std::string(std::get<std::string_view>(change.value)) + "'";
        // Another connection sees the write already: it was committed before the call.
        EXPECT_TRUE(otherConnection.hasKey(change.key));
        break;
      case StoreChange::Kind::Delete: line = "delete " + std::string(change.key); break;
      case StoreChange::Kind::Clear: line = "clear"; break;
    }
    seen.push_back(line);
  });

  store.setInt("Altın", 10);
  store.setString("Takla", "Gösterildi");
  store.deleteKey("Takla");
  store.deleteKey("Takla");  // nothing to delete: no change to report
  store.deleteAll();
  EXPECT_THAT(seen, ::testing::ElementsAre("Altın=10", "Takla='Gösterildi'", "delete Takla", "clear"));

  // An empty function removes the observer, so the write that follows leaves the four lines as
  // they are.
  store.setObserver({});
  store.setInt("Altın", 20);
  EXPECT_EQ(seen.size(), 4u);
}

TEST_F(StoreTest, BrokenValuesReadAsDefaultAndAreLeftOutOfTheListing) {
  // A file of our schema version whose table lost its check, edited by hand.
  execRaw(folder.path() / Store::defaultFileName, R"sql(
        CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, value) WITHOUT ROWID;
        INSERT INTO entries VALUES ('kesir', 1.5), ('ikili', x'00ff'), ('dev', 1099511627776),
                                   ('boş', NULL), ('Altın', 30);
        PRAGMA user_version = 1;
    )sql");

  // The rows hold a fraction, a blob, a number of 2^40 that no int can hold, and a NULL. The
  // intact "Altın" row shows that broken neighbours do not spoil the listing.
  const Store store(folder.path());
  for (const char* key : {"kesir", "ikili", "dev", "boş"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(store.getInt(key, 9), 9);
    EXPECT_EQ(store.getString(key, "yok"), "yok");
    EXPECT_FALSE(store.get(key));
    // The key counts as present although its value cannot be read, so hasKey() and get() differ
    // here.
    EXPECT_TRUE(store.hasKey(key));
  }
  EXPECT_EQ(store.entries(), (std::vector<StoreEntry>{{"Altın", 30}}));
}

TEST_F(StoreTest, SchemaRefusesValuesItCannotRead) {
  { Store store(folder.path()); }
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open((folder.path() / Store::defaultFileName).c_str(), &db), SQLITE_OK);
  // These inserts go around the store, so it is the table itself that must refuse them. The second
  // value is 2^32, one past what 32 bits can hold; cut to an int it would read as 0.
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO entries VALUES ('kesir', 1.5)", nullptr, nullptr, nullptr), SQLITE_OK);
  EXPECT_NE(sqlite3_exec(db, "INSERT INTO entries VALUES ('dev', 4294967296)", nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_stmt* statement = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &statement, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
  EXPECT_EQ(sqlite3_column_int(statement, 0), Store::schemaVersion);
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

// Binary mode keeps the bytes unchanged for an exact comparison. The empty braces are the end
// iterator.
std::string readFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

TEST_F(StoreTest, OpeningFailsWithAClearMessage) {
  const auto missing = folder.path() / "yok";
  const auto plainFile = folder.path() / "dosya";
  // The temporary stream closes at the end of the statement, so the bytes are on file before a
  // store looks at them.
  std::ofstream(plainFile) << "not a folder";
  const auto garbage = folder.path() / "bozuk";
  std::filesystem::create_directory(garbage);
  const std::string garbageBytes(4096, '\x5a');
  std::ofstream(garbage / Store::defaultFileName, std::ios::binary) << garbageBytes;
  const auto newer = folder.path() / "yeni";
  std::filesystem::create_directory(newer);
  // Has to stay above Store::schemaVersion: when that reaches 2, this number must rise too.
  execRaw(newer / Store::defaultFileName, "PRAGMA user_version = 2");

  struct Case {
    std::filesystem::path folder;
    std::string message;
  };
  const Case cases[] = {
      {missing, "does not exist"},
      {plainFile, "is not a folder"},
      // Not writable even for root, unlike a folder without write permission.
      {"/proc", "cannot open the store"},
      {garbage, "not a database"},
      {newer, "newer version"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.folder);
    try {
      Store store(c.folder);
      // Records the failure without leaving the test, so the remaining cases still run.
      ADD_FAILURE() << "opened";
    } catch (const StoreError& error) {
      EXPECT_THAT(error.what(), HasSubstr(c.message));
      // The message must also name the folder, so the user can tell which location failed.
      EXPECT_THAT(error.what(), HasSubstr(c.folder.string()));
    }
  }
  // A file that is not ours is left as it was.
  EXPECT_EQ(readFile(garbage / Store::defaultFileName), garbageBytes);
}

}  // namespace
}  // namespace engine
