#pragma once

#include <array>
#include <span>
#include <string>

#include "export/export_format.h"
#include "model/statement.h"

// The statement as a QuickBooks Web Connect file: OFX 2.03 XML in UTF-8 (`xml` true) or
// OFX 1.02 SGML in Windows-1252 (`xml` false), lines ending in CR LF. Returns the file's
// bytes. Throws OstrelError when the settings fail their rules or the SGML text cannot be
// encoded. Expects at least one row and canonical ISO dates. `digests`, when not empty, holds
// ReviewText::fingerprintBytes of every row, which the caller already had.
std::string renderOFX(const Statement &statement, const QBOSettings &settings, bool xml,
                      std::span<const std::array<unsigned char, 12>> digests = {});

// The statement in one of the OFX formats (isOFXFormat): the QuickBooks files, QFX (the
// SGML form, as Quicken reads it) or plain OFX (the XML form without INTU.BID, and without
// the institution's elements when they are not given). `fitids`, when not empty, holds every
// row's FITID, worked out beforehand over a larger statement; otherwise they are assigned here.
std::string renderOFX(const Statement &statement, const QBOSettings &settings, ExportFormat format,
                      std::span<const std::array<unsigned char, 12>> digests = {},
                      std::span<const std::string> fitids = {});
