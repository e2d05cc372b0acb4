/*
 * Decides which password applies to a database and keeps a salted hash of it inside the file. A
 * password in the connect string comes first, then the environment, the ini setting and the
 * built-in constant. Storing and checking both go through digest, so they must feed it the salt
 * and the text in the same form. Neither opens the database; the caller passes in an open handle.
 */
#include "platform/dao/password.h"
#include "platform/folders.h"
#include <sodium.h>
#include <sqlite3.h>
#include <QByteArray>

namespace dao {

namespace {
const char* kDefaultPassword = "tmbw 31704298";
const char* kTable = "_dbpassword";

// The salt goes in before the UTF-8 password and no key is used. Changing the order, the encoding
// or the output length would make hashes already stored stop matching.
QByteArray digest(const QByteArray& salt, const QString& password)
{
    QByteArray pw = password.toUtf8();
    QByteArray out(crypto_generichash_BYTES, '\0');
    crypto_generichash_state st;
    crypto_generichash_init(&st, nullptr, 0, out.size());
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(salt.constData()), salt.size());
    crypto_generichash_update(&st, reinterpret_cast<const unsigned char*>(pw.constData()), pw.size());
    crypto_generichash_final(&st, reinterpret_cast<unsigned char*>(out.data()), out.size());
    sodium_memzero(pw.data(), pw.size());
    return out;
}
}

QString databasePassword()
{
    QByteArray env = qgetenv("KORVI_DB_PASSWORD");
    // A variable set to an empty value counts as not set.
    if (!env.isEmpty()) return QString::fromUtf8(env);
    return platform::iniSetting(QStringLiteral("database/password"), QString::fromLatin1(kDefaultPassword)).toString();
}

bool databasePasswordIsBuiltIn() { return databasePassword() == QLatin1String(kDefaultPassword); }

QString passwordFromConnect(const QString& connect)
{
    // The first matching part wins, so ";PWD=abc;pwd=x" gives "abc". An empty "pwd=" gives an
    // empty password, not the setting.
    for (const QString& part : connect.split(';', Qt::SkipEmptyParts)) {
        if (part.startsWith(QLatin1String("pwd="), Qt::CaseInsensitive))
            return part.mid(4);
    }
    return databasePassword();
}

void storePasswordHash(sqlite3* db, const QString& password)
{
    if (sodium_init() < 0) return;
    QByteArray salt(16, '\0');
    randombytes_buf(salt.data(), salt.size());
    QByteArray h = digest(salt, password);
    sqlite3_exec(db, "CREATE TABLE IF NOT EXISTS _dbpassword(salt BLOB NOT NULL, hash BLOB NOT NULL)", nullptr, nullptr, nullptr);
    // passwordMatches reads a single row, so an earlier hash has to go before the new one is
    // inserted.
    sqlite3_exec(db, "DELETE FROM _dbpassword", nullptr, nullptr, nullptr);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO _dbpassword(salt, hash) VALUES (?, ?)", -1, &st, nullptr);
    sqlite3_bind_blob(st, 1, salt.constData(), salt.size(), SQLITE_TRANSIENT);
    sqlite3_bind_blob(st, 2, h.constData(), h.size(), SQLITE_TRANSIENT);
    sqlite3_step(st);
    sqlite3_finalize(st);
}

// False with *rc still SQLITE_OK means the password did not match or the table held no row; false
// with another code means the check itself failed.
bool passwordMatches(sqlite3* db, const QString& password, int* rc)
{
    *rc = SQLITE_OK;
    sqlite3_stmt* st = nullptr;
    int r = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master WHERE type='table' AND name=?", -1, &st, nullptr);
    if (r != SQLITE_OK) { *rc = r; sqlite3_finalize(st); return false; }
    sqlite3_bind_text(st, 1, kTable, -1, SQLITE_STATIC);
    r = sqlite3_step(st);
    sqlite3_finalize(st);
    if (r == SQLITE_DONE) return true;                // 未设密码的文件
    if (r != SQLITE_ROW) { *rc = r; return false; }
    r = sqlite3_prepare_v2(db, "SELECT salt, hash FROM _dbpassword LIMIT 1", -1, &st, nullptr);
    if (r != SQLITE_OK) { *rc = r; sqlite3_finalize(st); return false; }
    r = sqlite3_step(st);
    bool ok = false;
    if (r == SQLITE_ROW) {
        QByteArray salt(static_cast<const char*>(sqlite3_column_blob(st, 0)), sqlite3_column_bytes(st, 0));
        QByteArray h(static_cast<const char*>(sqlite3_column_blob(st, 1)), sqlite3_column_bytes(st, 1));
        QByteArray mine = digest(salt, password);
        // Lengths are compared first because sodium_memcmp reads h.size() bytes from both buffers.
        ok = h.size() == mine.size()
            && sodium_memcmp(h.constData(), mine.constData(), h.size()) == 0;
    } else if (r != SQLITE_DONE) {
        *rc = r;
    }
    sqlite3_finalize(st);
    return ok;
}

} // namespace dao
