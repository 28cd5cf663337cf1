; The setup program: installs Dapplex for all users into Program Files, with a Start-menu entry
; and an entry under Installed apps whose uninstaller removes every file, folder, shortcut and
; registry key the setup made. make-release.sh passes:
;   VERSION, VERSION_QUAD  1.0.0, 1.0.0.0
;   FILES                  the macros that install and remove the staged files, one by one
;   ICON                   the program's icon
;   SIZE_KB                the installed size
;   OUT                    the setup program to write
; Silent: setup.exe /S [/D=FOLDER]; the uninstaller: uninstall.exe /S.
; The setup program is a 64-bit one, as the program is: it runs wherever the program can.
Target amd64-unicode
SetCompressor /SOLID lzma
ManifestDPIAware true
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "${FILES}"

!define UninstallKey "Software\Microsoft\Windows\CurrentVersion\Uninstall\Dapplex"

Name "Dapplex"
OutFile "${OUT}"
InstallDir "$PROGRAMFILES64\Dapplex"
BrandingText "Dapplex ${VERSION}"

VIProductVersion "${VERSION_QUAD}"
VIAddVersionKey "ProductName" "Dapplex"
VIAddVersionKey "ProductVersion" "${VERSION}"
VIAddVersionKey "FileVersion" "${VERSION}"
VIAddVersionKey "FileDescription" "Dapplex ${VERSION} Setup"
VIAddVersionKey "CompanyName" "The Dapplex developers"
VIAddVersionKey "LegalCopyright" "Copyright 2026 The Dapplex developers"

!define MUI_ICON "${ICON}"
!define MUI_UNICON "${ICON}"
!define MUI_ABORTWARNING
!define MUI_FINISHPAGE_RUN "$INSTDIR\dapplex.exe"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_PAGE_FINISH
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
!insertmacro MUI_LANGUAGE "English"

; For all users: the Start-menu entry goes into the shared Start menu.
Function .onInit
    SetShellVarContext all
FunctionEnd

Function un.onInit
    SetShellVarContext all
FunctionEnd

Section "Dapplex"
    !insertmacro DapplexInstallFiles
    SetOutPath "$INSTDIR"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\Dapplex.lnk" "$INSTDIR\dapplex.exe" "" "$INSTDIR\dapplex.exe" 0

    WriteRegStr HKLM "${UninstallKey}" "DisplayName" "Dapplex"
    WriteRegStr HKLM "${UninstallKey}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${UninstallKey}" "Publisher" "The Dapplex developers"
    WriteRegStr HKLM "${UninstallKey}" "DisplayIcon" "$INSTDIR\dapplex.exe"
    WriteRegStr HKLM "${UninstallKey}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${UninstallKey}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${UninstallKey}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${UninstallKey}" "EstimatedSize" ${SIZE_KB}
    WriteRegDWORD HKLM "${UninstallKey}" "NoModify" 1
    WriteRegDWORD HKLM "${UninstallKey}" "NoRepair" 1
SectionEnd

; Only what the setup put there is removed, file by file: a folder the user chose that held
; files of their own keeps them.
Section "Uninstall"
    Delete "$SMPROGRAMS\Dapplex.lnk"
    !insertmacro DapplexRemoveFiles
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${UninstallKey}"
SectionEnd
