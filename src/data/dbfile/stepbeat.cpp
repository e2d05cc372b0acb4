/*
 * Turns SQLite's progress callback into a running step count for the caller's function, and
 * estimates the steps per row of a statement from its EXPLAIN listing.
 */
#include "data/dbfile/stepbeat.h"
#include <cstring>
#include <sqlite3.h>

StepBeat::StepBeat(sqlite3* db, std::function<void(qint64)> beat) : db_(db), beat_(std::move(beat))
{
    if (beat_) sqlite3_progress_handler(db_, kBeatSteps, &StepBeat::call, this);
}

StepBeat::~StepBeat()
{
    // Without this SQLite would go on calling into a destroyed object.
    if (beat_) sqlite3_progress_handler(db_, 0, nullptr, nullptr);
}

int StepBeat::call(void* self)
{
    auto* beat = static_cast<StepBeat*>(self);
    beat->steps_ += kBeatSteps;
    beat->beat_(beat->steps_);
    // A nonzero value would make SQLite interrupt the statement.
    return 0;
}

qint64 steps_per_row(sqlite3* db, const QByteArray& sql)
{
    const QByteArray explain = "EXPLAIN " + sql;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, explain.constData(), int(explain.size()), &st, nullptr) != SQLITE_OK) {
        sqlite3_finalize(st);
        return 0;
    }
    qint64 steps = 0;
    while (sqlite3_step(st) == SQLITE_ROW) {
        const char* op = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
        const qint64 addr = sqlite3_column_int64(st, 0), target = sqlite3_column_int64(st, 3);
        // A Next at address 12 that jumps back to 4 adds 12 - 4 + 1 = 9 steps; nested loops each
        // add their own.
        if (op && (!std::strcmp(op, "Next") || !std::strcmp(op, "Prev") || !std::strcmp(op, "SorterNext")) && target <= addr)
            steps += addr - target + 1;
    }
    sqlite3_finalize(st);
    return steps;
}
