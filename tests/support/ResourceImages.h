#pragma once
// A built image with every structure of the resource, certificate and .NET
// directories, for the hostile-input table and the fuzz seeds.

#include "PeBuilder.h"
#include "ResourceBuilder.h"

// Where the sample keeps its sections.
inline constexpr std::uint32_t kSampleResourceRva = 0x2000;
inline constexpr std::uint32_t kSampleComRva = 0x4000;

// Version information, a manifest, a string table, an icon with its group, a
// bitmap and a named type; the .NET header and its root.
std::vector<CResourceItem> SampleResourceItems();
CPeBuilder BuildResourceSampleImage();
// The sample with a certificate table of two records behind its last byte.
ByteVector BuildSignedResourceSample();
// Appends a certificate table behind the file's last byte and points entry 4 at it.
ByteVector AppendCertificateTable(const CPeBuilder& builder, const ByteVector& table);
