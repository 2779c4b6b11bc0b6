// The shared procedures of the selection window (module HRMisc): the mode procedures, the
// default design conditions, ClearResults, help and exit. Each works on the main window's single
// instance and creates and loads it, without showing it, when it does not exist yet.
#pragma once

#include <QString>

namespace qbk {
class frmHR;
}

namespace qbk::HRMisc {

// Duct orientation. SetHorizontal also resets the four dimensions to "1000" and hides the
// heating/cooling menu for good; both re-apply the current supply mode with its defaults.
void SetHorizontal();
void SetVertical();
// Selection input: a required efficiency or a required supply leaving dry bulb.
void SetEfficiencyInput();
void SetLeavingAirInput();
// Wet or dry (no control of the window can reach these).
void SetDry();
void SetWet();
// Calculation: selection (rows and fins per inch searched) or rating (given).
void SetSelectionMode();
void SetRatingMode();
// Status-bar panels 2 to 6 from the mode check marks.
void UpdateStatusBar();
// Supply air heated or cooled: frame layout, flow arrows, check marks and default conditions.
void SetSupplyHeating();
void SetSupplyCooling();
// The four duct dimensions become "1000".
void ResetDimensions();
// Blanks the results of the current modes and disables the costing and print commands.
void ClearResults();
// Shows the help at its contents page.
void ShowHelpContents();
// Writes the remembered-password settings (through the costing side) and ends the program.
void ExitProgram();

// The help file: the program's folder and the help file name.
QString HelpFilePath();

// The same procedures on a given window (the window's own load step uses these: the instance is
// not registered until it is built).
void UpdateStatusBar(frmHR& f);
void ClearResults(frmHR& f);

}  // namespace qbk::HRMisc
