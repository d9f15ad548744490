// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "desktop/PhoneServiceReader.h"

#include <map>

namespace vok::ui {

// ModemManager's calls on the system bus, told to the rules: each modem's Modem.Voice lists
// its calls (the object manager does not), and says when one is added or deleted; each call
// says when its state changes. Only reads: no method that changes a call or a modem.
class ModemManagerReader : public PhoneServiceReader {
public:
    ModemManagerReader(QDBusConnection bus, PhoneCalls& calls, HandlerRunner runner);

private:
    void ListenToSignals() override;
    void List() override;
    void Forget() override;
    void ModemsListed(const QDBusMessage& answer, std::uint64_t listing);
    void CallsListed(const QDBusMessage& answer, std::uint64_t listing);
    void ReadCall(const QString& path);
    void CallRead(const QString& path, const QDBusMessage& answer, std::uint64_t listing);
    void ListingStepDone(std::uint64_t listing);
    void CallAdded(const QDBusMessage& message);
    void CallDeleted(const QDBusMessage& message);
    void CallStateChanged(const QDBusMessage& message);

    // The calls read since the listing began, kept up to date by the signals; the rules get
    // them once the whole listing is in, and each change directly from then on.
    std::map<QString, PhoneCall> read_;
    int awaited_ = 0; // answers the listing still waits for
};

} // namespace vok::ui
