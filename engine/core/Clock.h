// Local wall-clock time, injectable so tests and the driver can move it. Seconds are "naive local":
// counted from 1970-01-01 00:00:00 local time, with no time zone attached.
#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace qb {

struct CivilTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;
    bool operator==(const CivilTime&) const = default;
};

int64_t DaysFromCivil(int y, int m, int d);
CivilTime CivilFromSeconds(int64_t secs);
int64_t SecondsFromCivil(const CivilTime& c);
// "YYYY-MM-DD HH:MM:SS"; nullopt when malformed or out of range.
std::optional<int64_t> ParseLocalTime(const std::string& text);
std::string FormatLocalTime(int64_t secs);

class Clock {
public:
    virtual ~Clock() = default;
    virtual double Now() const = 0;  // naive local seconds, with fractions
    int64_t NowSeconds() const { return int64_t(Now()); }
};

class SystemClock : public Clock {
public:
    double Now() const override;
};

class ManualClock : public Clock {
public:
    explicit ManualClock(double start = 0) : now_(start) {}
    double Now() const override { return now_; }
    void Set(double t) { now_ = t; }
    void Advance(double s) { now_ += s; }

private:
    double now_;
};

}  // namespace qb
