#pragma once
#include "ui/pdf_view.h"

namespace zv::kinds {

// The PDF viewer of the kinds (no text selection; spacing set per screen).
using PdfPane = ui::PdfViewer;

} // namespace zv::kinds
