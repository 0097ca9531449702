; The Windows installer: makensis -DVERSION=x.y.z.w -DSOURCE=folder -DFILES=list.nsh -DOUTFILE=setup.exe kolvex.nsi
; (scripts/windows --package). SOURCE holds the programs with their DLLs, plugins, Qt's Czech texts,
; the user's guide and the licence texts; FILES lists them for the uninstaller, which removes only what was installed.
Target amd64-unicode ; a 64-bit installer, for 64-bit programs (and for Wine without its 32-bit part)
SetCompressor /SOLID lzma
RequestExecutionLevel admin

!include "MUI2.nsh"
!include "LogicLib.nsh"
!include "StrFunc.nsh"
!include "WinMessages.nsh"
${StrStr}
${UnStrRep}

!define APP_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\RC Kolvex"

Name "RC Kolvex ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$PROGRAMFILES64\RC Kolvex"
InstallDirRegKey HKLM "${APP_KEY}" "InstallLocation"
VIProductVersion "${VERSION}"
VIAddVersionKey /LANG=0 "ProductName" "RC Kolvex"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "2026 RC Kolvex"
VIAddVersionKey /LANG=0 "FileDescription" "RC Kolvex setup"

!define MUI_ABORTWARNING
!insertmacro MUI_PAGE_LICENSE "${SOURCE}\licenses\LICENSE.txt"
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_INSTFILES
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES
; The first is the one a system in neither language gets.
!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "Czech"

LangString ShortcutName ${LANG_ENGLISH} "RC Kolvex Configurator"
LangString ShortcutName ${LANG_CZECH} "RC Kolvex konfigurátor"
LangString GuideName ${LANG_ENGLISH} "RC Kolvex User's Guide"
LangString GuideName ${LANG_CZECH} "RC Kolvex příručka"

Function .onInit
    !insertmacro MUI_LANGDLL_DISPLAY
FunctionEnd

Section "RC Kolvex"
    SetShellVarContext all
    SetOutPath "$INSTDIR"
    File /r "${SOURCE}\*.*"
    WriteUninstaller "$INSTDIR\uninstall.exe"
    CreateShortcut "$SMPROGRAMS\$(ShortcutName).lnk" "$INSTDIR\kolvex-konfigurator.exe"
    ; The guide opens in the browser, in the browser's language.
    CreateShortcut "$SMPROGRAMS\$(GuideName).lnk" "$INSTDIR\guide\index.html"

    WriteRegStr HKLM "${APP_KEY}" "DisplayName" "RC Kolvex ${VERSION}"
    WriteRegStr HKLM "${APP_KEY}" "DisplayVersion" "${VERSION}"
    WriteRegStr HKLM "${APP_KEY}" "Publisher" "RC Kolvex"
    WriteRegStr HKLM "${APP_KEY}" "DisplayIcon" "$INSTDIR\kolvex-konfigurator.exe"
    WriteRegStr HKLM "${APP_KEY}" "InstallLocation" "$INSTDIR"
    WriteRegStr HKLM "${APP_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
    WriteRegStr HKLM "${APP_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
    WriteRegDWORD HKLM "${APP_KEY}" "NoModify" 1
    WriteRegDWORD HKLM "${APP_KEY}" "NoRepair" 1

    ; kolvex from any console: the folder goes on the user's own PATH, once.
    ReadRegStr $0 HKCU "Environment" "Path"
    ${StrStr} $1 ";$0;" ";$INSTDIR;"
    ${If} $1 == ""
        ${If} $0 == ""
            WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
        ${Else}
            WriteRegExpandStr HKCU "Environment" "Path" "$0;$INSTDIR"
        ${EndIf}
        SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=2000
    ${EndIf}
SectionEnd

Section "Uninstall"
    SetShellVarContext all
    Delete "$SMPROGRAMS\RC Kolvex Configurator.lnk"
    Delete "$SMPROGRAMS\RC Kolvex konfigurátor.lnk"
    Delete "$SMPROGRAMS\RC Kolvex User's Guide.lnk"
    Delete "$SMPROGRAMS\RC Kolvex příručka.lnk"
    !include "${FILES}"
    Delete "$INSTDIR\uninstall.exe"
    RMDir "$INSTDIR"
    DeleteRegKey HKLM "${APP_KEY}"

    ; Only our entry leaves the PATH; the user's settings (%APPDATA%\rc-kolvex-konfigurator) stay.
    ReadRegStr $0 HKCU "Environment" "Path"
    ${If} $0 == "$INSTDIR"
        DeleteRegValue HKCU "Environment" "Path"
    ${Else}
        ${UnStrRep} $1 ";$0;" ";$INSTDIR;" ";"
        ${UnStrRep} $1 "$1" ";;" ";"
        StrCpy $2 $1 1
        ${If} $2 == ";"
            StrCpy $1 $1 "" 1
        ${EndIf}
        StrCpy $2 $1 1 -1
        ${If} $2 == ";"
            StrCpy $1 $1 -1
        ${EndIf}
        WriteRegExpandStr HKCU "Environment" "Path" "$1"
    ${EndIf}
    SendMessage ${HWND_BROADCAST} ${WM_WININICHANGE} 0 "STR:Environment" /TIMEOUT=2000
SectionEnd
