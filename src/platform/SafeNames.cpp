#include "platform/SafeNames.h"

#include <QDir>
#include <QFileInfo>

bool IsValidPathName(const QString &name)
{
    if (name.isEmpty() || name == u"." || name == u"..")
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            return false;
        switch (c.unicode()) {
        case '/': case '\\': case ':': case '*': case '?':
        case '"': case '<': case '>': case '|':
            return false;
        default:
            break;
        }
    }
    return true;
}

QString NormalizeStoredPath(const QString &path)
{
    QString out = path;
    out.replace(u'\\', u'/');
    return out;
}

QString FileNamePart(const QString &path)
{
    const qsizetype cut = qMax(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
    return cut < 0 ? path : path.mid(cut + 1);
}

QString FileInFolder(const QString &folder, const QString &storedName)
{
    const QString name = FileNamePart(storedName.trimmed());
    return IsValidPathName(name) ? folder + name : QString();
}

namespace {
QString Canonical(const QString &path)
{
    const QFileInfo info(path);
    const QString real = info.exists() ? info.canonicalFilePath() : QString();
    return QDir::cleanPath(real.isEmpty() ? info.absoluteFilePath() : real);
}
} // namespace

bool LiesInsideFolder(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    QString base = Canonical(folder);
    const QString inner = Canonical(path);
    if (!base.endsWith(u'/'))
        base += u'/';
    return inner.startsWith(base) && inner.size() > base.size();
}
