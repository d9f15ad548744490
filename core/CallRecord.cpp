// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/CallRecord.h"

#include "core/AtomicFileWrite.h"
#include "core/CallFigures.h"
#include "core/Errors.h"
#include "core/LogEntry.h"
#include "core/LogFile.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <map>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace vok {

namespace {

// Only read, never written: a line of the eight placed fields alone is taken as a running call
// charged by the built-in plan and started by hand, as the record's defaults stand.
constexpr std::string_view FirstMagic = "VokTimer call 1";
// The magic CallRecordText writes; a line with it needs at least one named field after the placed
// ones, since state is required.
constexpr std::string_view Magic = "VokTimer call 2";
constexpr char Separator = '\t';
// A named field is split at its first '=', so a value may itself hold '=', as the entry's text
// can.
constexpr char NameEnd = '=';
// The magic and the seven fields every record has in this order; named fields follow.
constexpr std::size_t PlacedFieldCount = 8;
// A record is one short line; anything much longer is not one.
constexpr std::size_t MostRecordBytes = 4096;

// StateNamed reverses this by trying each state's name in turn, so the two stay in step as long as
// every state is named here.
constexpr std::string_view StateName(CallState state) {
    switch (state) {
    case CallState::Running:
        return "running";
    case CallState::Stopped:
        return "stopped";
    case CallState::Logging:
        return "logging";
    }
    return {};
}

std::optional<CallState> StateNamed(std::string_view name) {
    for (const CallState state : {CallState::Running, CallState::Stopped, CallState::Logging}) {
        if (name == StateName(state)) {
            return state;
        }
    }
    return std::nullopt;
}

// Returns its argument so it can stand inside CallRecordText's field list; a control byte would
// split the one tab-separated line, so it raises ConversionError instead.
const std::string& Keepable(const std::string& text) {
    if (HoldsControlByte(text)) {
        throw ConversionError(FormatMessage("'%s' cannot be kept in the call record", text));
    }
    return text;
}

// Empty fields are kept: "a", tab, tab, "b" gives three fields with an empty middle one, and a
// line without a tab gives one field, so the result is never empty and fields[0] can always be
// read.
std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    for (;;) {
        const auto at = line.find(Separator);
        fields.push_back(line.substr(0, at));
        if (at == std::string_view::npos) {
            return fields;
        }
        line.remove_prefix(at + 1);
    }
}

// A whole decimal number of at most the given digits, no sign; nullopt otherwise.
std::optional<std::int64_t> Digits(std::string_view text, std::size_t most = 18) {
    // At most 18 digits keeps the value under 10^18, inside int64; an empty field is no number.
    if (text.empty() || text.size() > most) {
        return std::nullopt;
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Partial parses are refused ("12x" stops before the x), and so is a leading sign, since only
    // unsigned counts are kept.
    if (error != std::errc() || end != text.data() + text.size() || text.front() == '-' ||
        text.front() == '+') {
        return std::nullopt;
    }
    return value;
}

std::optional<DateTime> ParseIso(std::string_view text) {
    // yyyy-mm-ddThh:nn:ss
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' ||
        text[13] != ':' || text[16] != ':') {
        return std::nullopt;
    }
    const auto year = Digits(text.substr(0, 4), 4);
    const auto month = Digits(text.substr(5, 2), 2);
    const auto day = Digits(text.substr(8, 2), 2);
    const auto hours = Digits(text.substr(11, 2), 2);
    const auto minutes = Digits(text.substr(14, 2), 2);
    const auto seconds = Digits(text.substr(17, 2), 2);
    // IsRealDate refuses a day the month lacks; the clock parts are held to 23, 59 and 59, so a
    // second of 60 is refused.
    if (!year || !month || !day || !hours || !minutes || !seconds ||
        !IsRealDate(static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)) ||
        *hours > 23 || *minutes > 59 || *seconds > 59) {
        return std::nullopt;
    }
    const CivilDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    // The time of day becomes milliseconds since midnight: 14:07:09 gives 14 x 3600000 + 7 x 60000
    // + 9 x 1000 = 50829000.
    return DateTime::FromParts(date, *hours * MsPerHour + *minutes * MsPerMinute +
                                         *seconds * MsPerSecond);
}

std::optional<Band> BandNamed(std::string_view name) {
    for (const Band band : {Band::Evening, Band::Daytime}) {
        if (name == BandName(band)) {
            return band;
        }
    }
    return std::nullopt;
}

// Takes off one CR LF, or else a bare LF; a line with neither is read as it stands.
std::string_view WithoutLineEnd(std::string_view text) {
    if (text.ends_with(LineEnd)) {
        text.remove_suffix(LineEnd.size());
    } else if (text.ends_with('\n')) {
        text.remove_suffix(1);
    }
    return text;
}

// The named fields after the placed ones: each name once, a value after its "=".
using NamedFields = std::map<std::string_view, std::string_view, std::less<>>;

// A field without '=', with an empty name, or with a name already seen makes the whole set
// unreadable; names not asked for later are kept here and then ignored.
std::optional<NamedFields> FieldsByName(const std::vector<std::string_view>& fields) {
    NamedFields named;
    for (std::size_t i = PlacedFieldCount; i < fields.size(); ++i) {
        const auto at = fields[i].find(NameEnd);
        if (at == std::string_view::npos || at == 0 ||
            !named.emplace(fields[i].substr(0, at), fields[i].substr(at + 1)).second) {
            return std::nullopt;
        }
    }
    return named;
}

std::optional<std::string_view> Named(const NamedFields& named, std::string_view name) {
    const auto found = named.find(name);
    if (found == named.end()) {
        return std::nullopt;
    }
    return found->second;
}

// Reads the named fields into a record; false when one is missing or not as it must be.
bool ReadNamedFields(const NamedFields& named, CallRecord& record) {
    // The state is required in every record of the second format; plan and source may be absent,
    // and logSize and entry are asked for only while Logging.
    const auto state = Named(named, "state");
    if (!state || !StateNamed(*state)) {
        return false;
    }
    record.State = *StateNamed(*state);
    // A call timed by a plan of the user's own keeps it; one without was timed by the built-in.
    if (const auto plan = Named(named, "plan")) {
        try {
            // A plan line that does not parse makes the record invalid rather than falling back to
            // the built-in plan, which could charge the call differently.
            record.CallPlan = ParsePlanLine(*plan);
        } catch (const PlanError&) {
            return false;
        }
    }
    if (const auto source = Named(named, "source")) {
        if (!CallSourceNamed(*source)) {
            return false;
        }
        record.Source = *CallSourceNamed(*source);
    }
    if (record.State != CallState::Logging) {
        return true;
    }
    const auto logSize = Named(named, "logSize");
    const auto entry = Named(named, "entry");
    // logSize takes the same unsigned digits as the placed numbers; entry may be empty but must be
    // present.
    if (!logSize || !Digits(*logSize) || !entry) {
        return false;
    }
    record.EntryOffset = *Digits(*logSize);
    record.Entry = std::string(*entry);
    return true;
}

// Whether the program can work out the call's figures: elapsed times beyond reason overflow
// the units.
bool FiguresCanBeWorkedOut(const CallRecord& record) {
    try {
        // Run only for its checks and its result dropped: an ArithmeticError from an elapsed time
        // too large for the units marks the record unreadable.
        UseOfCall(record.Rate, record.ElapsedMs, record.CallPlan);
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

} // namespace

std::string CallRecordText(const CallRecord& record) {
    std::string line(Magic);
    const auto add = [&line](std::string_view field) { line.append(1, Separator).append(field); };
    // The start and the band are produced by the program; only the three texts from the main
    // window and the entry go through Keepable.
    for (const std::string& field :
         {IsoDateTimeText(record.Start), Keepable(record.Day), Keepable(record.Date),
          Keepable(record.StartTime), std::string(BandName(record.Rate)),
          std::to_string(record.BootClockStartMs), std::to_string(record.ElapsedMs)}) {
        add(field);
    }
    // Always written, as a reader of this format refuses a record without it.
    add("state=" + std::string(StateName(record.State)));
    // Written only for a plan of the user's own, so that a record of the built-in plan reads
    // as it always did.
    if (record.CallPlan != Tariff{}) {
        add("plan=" + PlanLineText(record.CallPlan));
    }
    // Likewise only for a call the phone stack started.
    if (record.Source != CallSource::Hand) {
        add("source=" + std::string(CallSourceName(record.Source)));
    }
    // The offset and entry are written only while Logging, matching what ReadNamedFields asks for,
    // so a stopped record carries neither.
    if (record.State == CallState::Logging) {
        add("logSize=" + std::to_string(record.EntryOffset));
        add("entry=" + Keepable(record.Entry));
    }
    return line.append(LineEnd);
}

CallRecord ParseCallRecord(std::string_view text, std::string_view name) {
    const auto invalid = [name] {
        return ConversionError(FormatMessage("'%s' is not a valid call record", name));
    };
    const std::string_view line = WithoutLineEnd(text);
    // Checked after the line end is taken off; ReadCallRecordBytes reads one byte past the cap, so
    // a longer file arrives here too long rather than cut down to fit.
    if (line.size() > MostRecordBytes) {
        throw invalid();
    }
    const std::vector<std::string_view> fields = Fields(line);
    const bool first = fields[0] == FirstMagic;
    // The first format must have exactly eight fields, the second at least nine; a field holding a
    // control byte, such as a second line or a stray CR, is refused.
    if ((first ? fields.size() != PlacedFieldCount : fields.size() < PlacedFieldCount + 1) ||
        (!first && fields[0] != Magic) ||
        std::any_of(fields.begin(), fields.end(), HoldsControlByte)) {
        throw invalid();
    }
    const auto start = ParseIso(fields[1]);
    const auto bootClockStart = Digits(fields[6]);
    const auto elapsed = Digits(fields[7]);
    const auto rate = BandNamed(fields[5]);
    if (!start || !bootClockStart || !elapsed || !rate) {
        throw invalid();
    }
    // The aggregate follows the member order of CallRecord; day, date and start time are kept as
    // text with no check beyond control bytes.
    CallRecord record{*start,
                      std::string(fields[2]),
                      std::string(fields[3]),
                      std::string(fields[4]),
                      *rate,
                      *bootClockStart,
                      *elapsed};
    if (!first) {
        const auto named = FieldsByName(fields);
        if (!named || !ReadNamedFields(*named, record)) {
            throw invalid();
        }
    }
    // Checked last, after the plan is read, as the figures depend on the call's own plan.
    if (!FiguresCanBeWorkedOut(record)) {
        throw invalid();
    }
    return record;
}

void WriteCallRecord(const std::string& path, const CallRecord& record) {
    ReplaceFileContents(path, CallRecordText(record));
}

std::optional<std::string> ReadCallRecordBytes(const std::string& path) {
    std::optional<InputFile> file;
    try {
        file.emplace(path);
    } catch (const FileError& error) {
        // Gone between a look and the open: no call; a new one made since is read next time.
        // A dangling link is reported.
        struct stat info {};
        // ENOENT with nothing at the path, or with something there that is not a link, means no
        // record; ENOENT with a link at the path is a dangling link, and the error is raised.
        if (error.ErrorNumber() == ENOENT &&
            (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))) {
            return std::nullopt;
        }
        throw;
    }
    // At most one byte over the cap is read: enough for ParseCallRecord to see that the file is
    // too long without reading all of it.
    return file->ReadUpTo(MostRecordBytes + 1);
}

std::optional<CallRecord> ReadCallRecord(const std::string& path) {
    const std::optional<std::string> bytes = ReadCallRecordBytes(path);
    if (!bytes) {
        return std::nullopt;
    }
    return ParseCallRecord(*bytes, path);
}

void RemoveCallRecord(const std::string& path) {
    // unlink removes the name itself, so a link at the path is removed and its target left.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        throw FileError(errno);
    }
}

std::string MoveBadCallRecordAside(const std::string& path) {
    static constexpr int MostNames = 1000;
    // Tries ".bad", then ".bad.1" up to ".bad.999"; RENAME_NOREPLACE fails with EEXIST on a taken
    // name, so an earlier bad record stays.
    for (int number = 0; number < MostNames; ++number) {
        const std::string aside = path + ".bad" + (number == 0 ? "" : "." + std::to_string(number));
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, aside.c_str(), RENAME_NOREPLACE) == 0) {
            return aside;
        }
        // A file system that cannot rename without replacing: a new link fails as well on a
        // name that is taken.
        if (errno == EINVAL && ::link(path.c_str(), aside.c_str()) == 0) {
            RemoveCallRecord(path);
            return aside;
        }
        // Any failure but a taken name ends the search, including an EINVAL whose link then failed
        // for another reason, since errno then holds the link's error.
        if (errno != EEXIST) {
            throw FileError(errno);
        }
    }
    // All thousand names taken: raised as a taken name.
    throw FileError(EEXIST);
}

bool MarkCallBeingLogged(const std::string& recordPath, CallRecord& record,
                         std::int64_t entryOffset, const std::string& entry) {
    // The change is made on a copy, so the caller's record takes the mark only once it is on disk.
    CallRecord marked = record;
    marked.State = CallState::Logging;
    marked.EntryOffset = entryOffset;
    marked.Entry = entry;
    try {
        WriteCallRecord(recordPath, marked);
        record = marked;
        return true;
    } catch (const VokError&) {
        // Forgotten before the append, the call can at worst go unlogged, never twice.
        RemoveCallRecord(recordPath);
        return false;
    }
}

bool LogCallEntry(const std::string& recordPath, CallRecord& record, const std::string& logPath,
                  const std::string& entry) {
    bool onDisk = true;
    try {
        // The callback gets the offset at which the entry will begin; an exception from the mark
        // leaves it before the append.
        AppendLogLine(logPath, entry, [&](std::int64_t entryOffset) {
            onDisk = MarkCallBeingLogged(recordPath, record, entryOffset, entry);
        });
    } catch (...) {
        // onDisk is false only when the mark failed and the record was removed; the unmarked
        // record is written back as Stopped, without the logging fields. When the mark itself
        // raised, onDisk is still true and nothing is rewritten.
        if (!onDisk) {
            record.State = CallState::Stopped;
            try {
                WriteCallRecord(recordPath, record);
            } catch (const VokError&) {
                // The disk that refused the mark may refuse this too: the append's error stands.
            }
        }
        throw;
    }
    return onDisk;
}

bool CallEntryIsLogged(const CallRecord& record, const std::string& logPath,
                       std::int64_t bytesSeen) {
    if (record.State != CallState::Logging) {
        return false;
    }
    // The entry as the log holds it, with its line end.
    const std::string line = record.Entry + std::string(LineEnd);
    const auto lineSize = static_cast<std::int64_t>(line.size());
    // The whole line must lie within the first bytesSeen bytes: a 40-byte entry plus a 2-byte line
    // end at offset 100 needs bytesSeen of at least 142; only then are the bytes on disk compared.
    return record.EntryOffset <= bytesSeen - lineSize &&
           HoldsBytesAt(logPath, record.EntryOffset, line);
}

} // namespace vok
