// The listing row of one QSO record, shared by the LOG screen, VIEW QSOs and DELETE QSO.
#include "ui/qso_row.h"

#include "ui/screen.h"

namespace qx0z {

void drawQsoRow(System& sys, int row, std::size_t p, const QsoRowColumns& cols) {
    const LogText& text = sys.log.logText;
    int number = recordNumber(text, p);
    writeAt(sys, row, cols.numberCol(number), decimal(number));
    std::string call = recordCall(text, p);
    if (!call.empty()) writeAt(sys, row, cols.call, call);
    writeAt(sys, row, cols.hour, recordHour(text, p) + ":");
    writeAt(sys, row, cols.minute, recordMinute(text, p));
    sys.bandModeLabels.lookup(recordCode(text, p), sys.rules);
    writeAt(sys, row, cols.band, sys.bandModeLabels.band);
    writeAt(sys, row, cols.mode, sys.bandModeLabels.mode);
}

}  // namespace qx0z
