/*
 * Joins the codec and the profile file into the operations on the access password: reading and
 * decoding the stored value, checking a typed password against it, vetting a new one and storing
 * it. Typed text is normalised the same way before it is compared, vetted or stored, so checks and
 * writes agree.
 */
#include "access/PasswordFile.h"

#include "access/PasswordCodec.h"
#include "platform/ProfileFile.h"
#include "storage/ArchiveFolder.h"
#include "storage/FieldText.h"
#include "storage/ProgramFolder.h"

#include <algorithm>

namespace brivanto {
namespace {
const QString Section = QStringLiteral("Accesso");
const QString Key = QStringLiteral("Valore");
} // namespace

QString passwordFilePath()
{
    return programFolder() + PasswordFileName;
}

QString normalisedPassword(QStringView typed)
{
    // Folding comes before trimming; for example, " abc " becomes "ABC".
    return trimmed(foldAsciiLetters(typed));
}

std::optional<QString> readStoredPassword()
{
    const std::optional<QString> value = platform::readProfileString(passwordFilePath(), Section, Key);
    if (!value)
        return std::nullopt;
    const std::optional<QString> decoded = decodePassword(*value);
    if (!decoded)
        return std::nullopt;
    // The decoded text is trimmed again on reading, so blanks around it never take part in the
    // comparison.
    return trimmed(*decoded);
}

PasswordCheck checkPassword(QStringView typed)
{
    const std::optional<QString> stored = readStoredPassword();
    if (!stored)
        return PasswordCheck::Unreadable;
    // Any read or decoding failure becomes Unreadable, kept apart from Wrong so callers can tell
    // the user that retyping cannot help.
    return normalisedPassword(typed) == *stored ? PasswordCheck::Right : PasswordCheck::Wrong;
}

NewPasswordProblem newPasswordProblem(QStringView typed)
{
    const QString password = normalisedPassword(typed);
    if (password.size() > MaxPasswordLength)
        return NewPasswordProblem::TooLong;
    if (std::any_of(password.cbegin(), password.cend(), [](QChar c) { return c.unicode() > 0xFF; }))
        return NewPasswordProblem::UnsupportedCharacter;
    return NewPasswordProblem::None;
}

bool writeStoredPassword(QStringView typed)
{
    return platform::writeProfileString(passwordFilePath(), Section, Key,
                                        encodePassword(normalisedPassword(typed)));
}

} // namespace brivanto
