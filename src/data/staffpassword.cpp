/*
 * Hashes and checks staff passwords with libsodium. Hashing and verifying both upper-case the text
 * before encoding it as UTF-8, and they must stay alike or stored hashes would stop matching.
 */
#include "data/staffpassword.h"
#include <sodium.h>

namespace {
// sodium_init returns 1 when already initialised, so only a negative result is failure; the static
// keeps the first answer.
bool ready() { static const bool ok = sodium_init() >= 0; return ok; }
}

QString staff_password_too_long(const QString& plain)
{
    if (plain.size() <= kStaffPasswordMaxLength) return {};
    return QStringLiteral("员工密码最多 %1 个字符（登录时只能输入 %1 个），这个有 %2 个。").arg(kStaffPasswordMaxLength).arg(plain.size());
}

QString hash_staff_password(const QString& plain)
{
    if (!ready()) return {};
    QByteArray pw = plain.toUpper().toUtf8();
    // The string carries its own salt and cost parameters, so verification needs nothing else
    // stored.
    char out[crypto_pwhash_STRBYTES];
    int rc = crypto_pwhash_str(out, pw.constData(), pw.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                               crypto_pwhash_MEMLIMIT_INTERACTIVE);
    sodium_memzero(pw.data(), pw.size());
    return rc == 0 ? QString::fromLatin1(out) : QString();
}

bool verify_staff_password(const QString& plain, const QString& stored)
{
    if (!ready() || !is_staff_password_hash(stored)) return false;
    QByteArray pw = plain.toUpper().toUtf8();
    QByteArray h = stored.toLatin1();
    bool ok = crypto_pwhash_str_verify(h.constData(), pw.constData(), pw.size()) == 0;
    sodium_memzero(pw.data(), pw.size());
    return ok;
}

bool is_staff_password_hash(const QString& stored)
{
    return stored.startsWith(QLatin1String("$argon2"));
}
