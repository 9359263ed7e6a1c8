#pragma once
#include <QFileSystemModel>

// The folder tree of the file system that the windows' folder pickers show
// (in place of the shell's folder tree): folders only, from the root, hidden
// folders left out. A folder's label can be edited to rename it; the new name
// must pass the path-name check (IsValidPathName), so a rename never moves a
// folder elsewhere.
class FolderTreeModel : public QFileSystemModel
{
    Q_OBJECT
public:
    explicit FolderTreeModel(QObject *parent = nullptr);

    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};
