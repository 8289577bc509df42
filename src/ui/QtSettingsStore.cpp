// QSettings backend of the settings store. Every value sits in the [Mervanto] group; writes are
// flushed at once so a crash later loses nothing the program already stored.
#include "ui/QtSettingsStore.h"

#include <QSettings>
#include <QVariant>

namespace mervanto {

namespace {

// Keeps settings as text in an INI file through one QSettings object that the reads and writes
// share. Writers turn a value into text and sync; readers turn the text back and fall to false, 0,
// 0.0 or empty text when there is none or it does not parse. The key helper puts the group in
// front of the name, so "Zoom" becomes "Mervanto/Zoom", and both sides must use it to meet on the
// same entry.
QString Key(const std::string& name) {
    return QStringLiteral("Mervanto/") + QString::fromStdString(name);
}

} // namespace

QtSettingsStore::QtSettingsStore()
    : settings_(
          std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, "Mervanto", "Mervanto")) {}

QtSettingsStore::QtSettingsStore(const QString& iniPath)
    : settings_(std::make_unique<QSettings>(iniPath, QSettings::IniFormat)) {}

QtSettingsStore::~QtSettingsStore() = default;

bool QtSettingsStore::ReadBoolSetting(const std::string& name) {
    const QString text = settings_->value(Key(name)).toString();
    // Only this exact lower-case word counts: "True", "1" or a missing key reads as false.
    return text == QLatin1String("true");
}

std::int32_t QtSettingsStore::ReadIntSetting(const std::string& name) {
    bool ok = false;
    const int v = settings_->value(Key(name)).toString().toInt(&ok);
    // Text such as "12abc", or 3000000000, which is too big for an int, clears ok and gives 0.
    return ok ? v : 0;
}

double QtSettingsStore::ReadFloatSetting(const std::string& name) {
    bool ok = false;
    const double v = settings_->value(Key(name)).toString().toDouble(&ok);
    return ok ? v : 0.0;
}

std::string QtSettingsStore::ReadStringSetting(const std::string& name) {
    const QVariant v = settings_->value(Key(name));
    return v.canConvert<QString>() ? v.toString().toStdString() : std::string();
}

void QtSettingsStore::WriteBoolSetting(const std::string& name, bool value) {
    settings_->setValue(Key(name), value ? QStringLiteral("true") : QStringLiteral("false"));
    settings_->sync();
}

void QtSettingsStore::WriteIntSetting(const std::string& name, std::int32_t value) {
    settings_->setValue(Key(name), QString::number(value));
    settings_->sync();
}

void QtSettingsStore::WriteFloatSetting(const std::string& name, double value) {
    // Seventeen significant digits bring a double back unchanged: 0.1 is stored as
    // 0.10000000000000001.
    settings_->setValue(Key(name), QString::number(value, 'g', 17));
    settings_->sync();
}

void QtSettingsStore::WriteStringSetting(const std::string& name, const std::string& value) {
    settings_->setValue(Key(name), QString::fromStdString(value));
    settings_->sync();
}

} // namespace mervanto
