// The INI backend keeps no types: a read takes only text that is a value of the asked type.
#include "ui/QtSettingsStore.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace mervanto {
namespace {

// Each test writes an INI file in its own temporary directory, so no values leak between tests.
// The first reads through a second store opened on the same path; the other reads values back
// under a type they were not written as.
TEST(QtSettingsStore, ValuesSurviveAReopen) {
    QTemporaryDir dir;
    const QString ini = dir.filePath("Mervanto.ini");
    {
        QtSettingsStore store(ini);
        store.WriteBoolSetting("Comma", true);
        store.WriteIntSetting("MervantoTop", 321);
        store.WriteFloatSetting("PrinterDarken", 0.05);
        // Comma, quotes and equals sign all mean something in INI syntax, so this text survives
        // only if it is escaped.
        store.WriteStringSetting("AuthorsName", "Ann, \"Quoted\" = x");
    }
    QtSettingsStore store(ini);
    EXPECT_TRUE(store.ReadBoolSetting("Comma"));
    EXPECT_EQ(store.ReadIntSetting("MervantoTop"), 321);
    EXPECT_DOUBLE_EQ(store.ReadFloatSetting("PrinterDarken"), 0.05);
    EXPECT_EQ(store.ReadStringSetting("AuthorsName"), "Ann, \"Quoted\" = x");
}

TEST(QtSettingsStore, MissingOrMistypedValuesReadAsDefaults) {
    QTemporaryDir dir;
    QtSettingsStore store(dir.filePath("Mervanto.ini"));
    store.WriteStringSetting("Imperial", "yes");
    // The leading digits are not salvaged: "12px" reads as 0, not 12. Likewise the true below
    // reads as 0.0, not 1.0.
    store.WriteStringSetting("MervantoTop", "12px");
    store.WriteBoolSetting("PrinterDarken", true);
    EXPECT_FALSE(store.ReadBoolSetting("Imperial"));
    EXPECT_EQ(store.ReadIntSetting("MervantoTop"), 0);
    EXPECT_DOUBLE_EQ(store.ReadFloatSetting("PrinterDarken"), 0.0);
    EXPECT_EQ(store.ReadStringSetting("Nothing"), "");
    EXPECT_FALSE(store.ReadBoolSetting("Nothing"));
}

} // namespace
} // namespace mervanto
