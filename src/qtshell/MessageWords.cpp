#include "MessageWords.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <vector>

namespace qv {

namespace {

constexpr const char* kContext = "qv::Messages";

// The program's own messages; %1, %2, ... stand for the values made into them. (The platform's
// error texts, "Cannot open file ..." and the like, stay as the platform words them.)
constexpr const char* kPatterns[] = {
    QT_TRANSLATE_NOOP("qv::Messages", "The picture is too large to open"),
    QT_TRANSLATE_NOOP("qv::Messages", "The picture could not be read (%1)"),
    QT_TRANSLATE_NOOP("qv::Messages", "The picture could not be written (%1)"),
    // The list of endings ends in an "or" of its own; the shorter list of one ending has none.
    QT_TRANSLATE_NOOP("qv::Messages", "Pictures cannot be saved as .%1 files; choose a name ending in %2 or %3"),
    QT_TRANSLATE_NOOP("qv::Messages", "Pictures cannot be saved as .%1 files; choose a name ending in %2"),
    QT_TRANSLATE_NOOP("qv::Messages",
                      "Metafile pictures (.%1) cannot be opened; choose a bitmap, PNG, JPEG or GIF picture"),
    QT_TRANSLATE_NOOP("qv::Messages",
                      "The low-pass filter takes pictures of at most %1 x %2 pixels; this one is %3 x %4"),
    QT_TRANSLATE_NOOP("qv::Messages", "There are no outline points to fill from"),
    QT_TRANSLATE_NOOP("qv::Messages", "The outline holds at most 125 points"),
    QT_TRANSLATE_NOOP("qv::Messages", "No face found in the picture"),
    QT_TRANSLATE_NOOP("qv::Messages", "No face detector is available"),
    QT_TRANSLATE_NOOP("qv::Messages", "Open a photo first"),
    QT_TRANSLATE_NOOP("qv::Messages", "Binarise the picture first"),
    QT_TRANSLATE_NOOP("qv::Messages", "No room above the face to look for hair"),
    QT_TRANSLATE_NOOP("qv::Messages", "The eye gallery has no parts"),
    QT_TRANSLATE_NOOP("qv::Messages", "The eyebrow gallery has no parts"),
    QT_TRANSLATE_NOOP("qv::Messages", "The mouth gallery has no parts"),
    QT_TRANSLATE_NOOP("qv::Messages", "The body gallery has no parts"),
    QT_TRANSLATE_NOOP("qv::Messages",
                      "the data root %1 is in use by process %2; set QUORVALE_ROOT to another folder to work beside it"),
};

struct Pattern {
    const char* english;
    QRegularExpression match;  // the whole text, each %N a value
};

const std::vector<Pattern>& Patterns() {
    static const std::vector<Pattern> patterns = [] {
        std::vector<Pattern> all;
        static const QRegularExpression value(QStringLiteral("%[1-9]"));
        for (const char* english : kPatterns) {
            const QString text = QString::fromUtf8(english);
            QString regex = QStringLiteral("^");
            qsizetype from = 0;
            for (auto it = value.globalMatch(text); it.hasNext();) {
                const QRegularExpressionMatch m = it.next();
                regex += QRegularExpression::escape(text.mid(from, m.capturedStart() - from)) + QStringLiteral("(.+?)");
                from = m.capturedEnd();
            }
            regex += QRegularExpression::escape(text.mid(from)) + QStringLiteral("$");
            all.push_back({english, QRegularExpression(regex, QRegularExpression::DotMatchesEverythingOption)});
        }
        return all;
    }();
    return patterns;
}

}  // namespace

QString TranslatedMessage(const QString& english) {
    // The default error handler's period is the sentence's end, not part of the message.
    const bool period = english.endsWith('.');
    const QString stem = period ? english.chopped(1) : english;
    for (const Pattern& p : Patterns()) {
        const QRegularExpressionMatch m = p.match.match(stem);
        if (!m.hasMatch()) continue;
        const QString pattern = QCoreApplication::translate(kContext, p.english);
        if (pattern == QString::fromUtf8(p.english)) return english;  // no translation in use
        QString out;  // one pass, so a value holding "%2" stays as it is
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const int n = i + 1 < pattern.size() ? pattern[i + 1].digitValue() : -1;
            if (pattern[i] == '%' && n >= 1 && n <= m.lastCapturedIndex()) {
                out += m.captured(n);
                ++i;
            } else {
                out += pattern[i];
            }
        }
        if (period) out += QCoreApplication::translate(kContext, ".");
        return out;
    }
    return english;
}

}  // namespace qv
