/*
 * Lets folders be browsed and renamed, with setData screening each new name before
 * QFileSystemModel acts on it.
 */
#include "platform/FolderTreeModel.h"

#include "platform/SafeNames.h"

FolderTreeModel::FolderTreeModel(QObject *parent)
    : QFileSystemModel(parent)
{
    setFilter(QDir::AllDirs | QDir::Drives | QDir::NoDotAndDotDot);
    // QFileSystemModel is read-only by default, which would refuse every rename.
    setReadOnly(false);
    setRootPath(QDir::rootPath());
}

bool FolderTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (role == Qt::EditRole && !IsValidPathName(value.toString()))
        return false;
    return QFileSystemModel::setData(index, value, role);
}
