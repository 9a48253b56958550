/*
 * Feeds log lines to a vector until the destructor clears the sink.
 */
#include "LogCapture.h"

#include "cmn/oxl_Log.h"

CLogCapture::CLogCapture() {
    SetLogSink([this](const std::string& strLine) { m_vecLines.push_back(strLine); });
}

CLogCapture::~CLogCapture() {
    SetLogSink(nullptr);
}
