/*
 * Hands the function's own address to Native, since that address lies inside the wanted binary; an
 * unknown path stays empty.
 */
#include "ModuleFolder.h"

#include "Native.h"

#include <QFileInfo>

QString moduleFolder()
{
    const QString path = Native::moduleFilePath(reinterpret_cast<const void *>(&moduleFolder));
    return path.isEmpty() ? QString() : QFileInfo(path).absolutePath();
}
