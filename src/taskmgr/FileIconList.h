#pragma once
// Where a task manager list's file icons go. The widget layer keeps the
// pictures; the rows keep only the index of theirs.

#include <string>

class CFileIconList {
public:
    virtual ~CFileIconList() = default;
    // Appends the icon of the file, or a generic one when the file has none,
    // and returns its index.
    virtual int AddFileIcon(const std::string& strPath) = 0;
    virtual void RemoveAllIcons() = 0;
};
