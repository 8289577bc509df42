// The settings store over QSettings: an INI file in the user's config folder.
// INI keeps no types, so a read accepts only text that is a value of the asked type.
#pragma once

#include "app/Settings.h"

#include <QString>
#include <memory>

class QSettings;

namespace mervanto {

class QtSettingsStore : public SettingsStore {
public:
    QtSettingsStore(); // the per-user file
    explicit QtSettingsStore(const QString& iniPath);
    ~QtSettingsStore() override;

    bool ReadBoolSetting(const std::string& name) override;
    std::int32_t ReadIntSetting(const std::string& name) override;
    double ReadFloatSetting(const std::string& name) override;
    std::string ReadStringSetting(const std::string& name) override;
    void WriteBoolSetting(const std::string& name, bool value) override;
    void WriteIntSetting(const std::string& name, std::int32_t value) override;
    void WriteFloatSetting(const std::string& name, double value) override;
    void WriteStringSetting(const std::string& name, const std::string& value) override;

private:
    std::unique_ptr<QSettings> settings_;
};

} // namespace mervanto
