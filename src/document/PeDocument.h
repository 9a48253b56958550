#pragma once
// One loaded image and what is decoded from it, apart from any list: the
// image with its walks, and the typed decoders the windows draw from. The
// field list reads its views from a document; the windows, the dump tool and
// the fuzz targets load into one.

#include "document/MetadataRoot.h"
#include "document/ResourcePicture.h"
#include "document/VersionInfo.h"
#include "image/PeImage.h"

class CPeDocument {
public:
    CPeDocument() = default;
    CPeDocument(const CPeDocument&) = delete;
    CPeDocument& operator=(const CPeDocument&) = delete;

    CPeImage& Image() { return m_image; }
    const CPeImage& Image() const { return m_image; }
    bool IsLoaded() const { return m_image.IsLoaded(); }

    // The checked picture of the resource node at nIndex, as
    // document/ResourcePicture.h gives it; none where it gives none.
    std::optional<CCheckedPicture> Picture(int nIndex) const {
        return CheckPicture(m_image, nIndex);
    }
    // The version information of the resource node at nIndex; none for a
    // node that is no version resource with data in the image.
    std::optional<CVersionInfo> VersionInfo(int nIndex) const;
    // The .NET metadata root, decoded afresh from the image on each call.
    std::optional<CMetadataRoot> MetadataRoot() const { return DecodeMetadataRoot(m_image); }

    // Whether the file information reads every byte for the file's hashes;
    // the dump's --all leaves them out unless asked.
    void SetFileHashesComputed(bool bComputed) { m_bFileHashes = bComputed; }
    bool FileHashesComputed() const { return m_bFileHashes; }

private:
    CPeImage m_image;
    bool m_bFileHashes = true;
};
