#include "support/testfiles.h"

#include "support/support.h"

#include <QFile>
#include <QFileInfo>

QByteArray sc_test::readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool sc_test::writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
           && file.write(bytes) == bytes.size();
}

QString sc_test::copyTestData(const QString &relativeName, const QString &folder)
{
    const QString target = folder + u'/' + QFileInfo(relativeName).fileName();
    writeBytes(target, readBytes(testDataDir() + u'/' + relativeName));
    return target;
}
