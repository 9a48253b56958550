#pragma once
// Authenticode-signed copies of test images, made with the openssl command
// line and osslsigncode at test time: a root and a signer certificate made
// once per test program, a chain of signer then root in each signature.

#include "LittleEndian.h"

#include <string>

// The program name the signatures carry in their signed attributes.
inline constexpr char kSignedProgramName[] = "LumvexSignedTestProgram";

// False, with the reason, when the tools are missing or fail.
bool SignImageFile(const std::string& strIn, const std::string& strOut, std::string& strError);
// osslsigncode's verdict on a file, with the test root as the trusted one.
bool OsslsigncodeVerifies(const std::string& strPath);
// A shell command's standard output; empty when it fails.
std::string CommandOutput(const std::string& strCommand);

// Where a signed PE32 file keeps what Authenticode leaves out, read from its
// headers by the test's own offsets.
struct CSignedLayout {
    std::uint32_t dwCheckSum = 0;  // file offset of the CheckSum field
    std::uint32_t dwDirectory = 0; // of the certificate table's directory entry
    std::uint32_t dwTable = 0, cbTable = 0;
    std::uint32_t dwFirstSectionData = 0; // PointerToRawData of the first section
};
CSignedLayout SignedLayoutOf(const ByteVector& file);
// SHA-256 of the bytes Authenticode covers, computed by `openssl dgst`.
ByteVector OpensslAuthenticodeDigest(const ByteVector& file);

// What an attacker does to a signed file; false when the file lacks what is changed.
// A byte of the first section's raw data.
bool ChangeSectionByte(ByteVector& file);
// A byte of the program name in the signed attributes.
bool ChangeSignedAttribute(ByteVector& file);
// A section byte changed and the digest in SpcIndirectDataContent rewritten to
// fit, the signed attributes untouched: only messageDigest shows it.
bool ForgeDigest(ByteVector& file);
