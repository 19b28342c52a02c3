; The per-user setup program of kwc2hx: the plug-in into the host's PlugIns folder, the command line
; into %LOCALAPPDATA%\Programs\kwc2hx (on the user's PATH if asked), an uninstaller in the user's
; Add/Remove Programs. installer/make-setup builds it; every define below comes from there:
;
;   VERSION VI_VERSION OUTFILE TPI EXE TEXTS (folder of the texts) TEXTS_NSH (their File lines)
;   UN_TEXTS_NSH (their Delete lines) ESTIMATED_KB
;
; Command line: /S silent, /HOSTDIR=FOLDER the host's application folder instead of its registry
; value, /PATH=yes|no the command line on PATH or not (default: no), /D=FOLDER (last) where the
; command line goes. Exit codes: 0 done, 3 no host found (nothing installed), 3010 done but the host
; held the old plug-in: it was renamed aside and the host must be restarted; 1 cancelled, 2 failed.

Unicode true
ManifestDPIAware true
RequestExecutionLevel user
SetCompressor /SOLID lzma
; No build time in the archive: the files keep no dates of their own.
SetDateSave off
CRCCheck on

!include MUI2.nsh
!include LogicLib.nsh
!include FileFunc.nsh
!include WinMessages.nsh
!include Sections.nsh
!include nsDialogs.nsh

!define PRODUCT kwc2hx
!define PUBLISHER "the kwc2hx authors"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\kwc2hx"
; The registry value the plug-in itself reads for the host's application folder.
!define HOST_KEY "SOFTWARE\MORVANE\KWFORGE\PATHS"
!define HOST_VALUE "APPLICATIONPATH"
!define RUNONCE_KEY "Software\Microsoft\Windows\CurrentVersion\RunOnce"
!define RUNONCE_VALUE "kwc2hx-remove-old-plugin"
; The keys above ours, which a fresh profile may lack: taken away again if this setup made them.
!define UNINSTALL_PARENT "Software\Microsoft\Windows\CurrentVersion\Uninstall"
!define PLUGIN kwc2hx.tpi
; A renamed-aside plug-in: not loaded by the host, which takes only *.tpi.
!define PLUGIN_ASIDE_PATTERN "kwc2hx.tpi*.old"
!define EXIT_NO_HOST 3
!define EXIT_RESTART_HOST 3010

Name "kwc2hx ${VERSION}"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\kwc2hx"
ShowInstDetails show
ShowUninstDetails show
BrandingText "kwc2hx ${VERSION}"

VIProductVersion "${VI_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "kwc2hx"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "kwc2hx ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT License, ${PUBLISHER}"

Var HostDir
Var PlugIns
Var PlugInsCreated
Var ProgramsCreated
Var UninstallKeyCreated
Var RunOnceKeyCreated
Var PathAdded
Var PathCreated
Var PathSeparatorAdded
Var RestartHost
Var Notes
Var Parameters

!define MUI_ABORTWARNING
!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
Page custom NoHostPage
!insertmacro MUI_PAGE_LICENSE "${TEXTS}\LICENSE.txt"
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TEXT "$(FinishText)$Notes"
!insertmacro MUI_PAGE_FINISH

!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"

!include "kwc2hx-texts.nsh"

; Sets the error flag unless the key HKCU\KEY exists.
!macro HkcuKeyExists key
  ClearErrors
  EnumRegKey $0 HKCU "${key}" 0
!macroend

; ---- PATH ------------------------------------------------------------------------------------------
; PATH is read and written whole, in strings of NSIS_MAX_STRLEN characters at most (its end zero
; included). A longer value would come back cut, and writing it back would lose the rest: such a PATH
; is never written, only noted.

; Sets $R8 to the type of HKCU\Environment Path (1 REG_SZ, 2 REG_EXPAND_SZ, 0 absent, other: not
; text) and $R9 to its length in characters, asked of the registry without reading the value.
!macro PathSize un
Function ${un}PathSize
  Push $0
  Push $1
  StrCpy $R8 0
  StrCpy $R9 0
  ; HKEY_CURRENT_USER, KEY_QUERY_VALUE
  System::Call 'advapi32::RegOpenKeyExW(p 0x80000001, w "Environment", i 0, i 1, *p .r1) i .r0'
  ${If} $0 = 0
    System::Call 'advapi32::RegQueryValueExW(p r1, w "Path", p 0, *i .R8, p 0, *i .R9) i .r0'
    System::Call 'advapi32::RegCloseKey(p r1)'
    ${If} $0 <> 0
      StrCpy $R8 0
      StrCpy $R9 0
    ${EndIf}
  ${EndIf}
  ; Bytes to characters, the end zero left out (a value stored without one counts a character more).
  IntOp $R9 $R9 / 2
  IntOp $R9 $R9 - 1
  ${If} $R9 < 0
    StrCpy $R9 0
  ${EndIf}
  Pop $1
  Pop $0
FunctionEnd
!macroend
!insertmacro PathSize ""
!insertmacro PathSize "un."

; Whether PATH (on the stack) holds FOLDER (on the stack above it) as one of its entries; leaves 1 or 0.
!macro PathHolds un
Function ${un}PathHolds
  Exch $0 ; folder
  Exch
  Exch $1 ; path
  Push $2 ; entry
  Push $3 ; character
  Push $4 ; position
  StrCpy $2 ""
  StrCpy $4 0
  ${Do}
    StrCpy $3 $1 1 $4
    ${If} $3 == ";"
    ${OrIf} $3 == ""
      ${If} $2 == $0
        StrCpy $2 1
        ${Break}
      ${EndIf}
      ${If} $3 == ""
        StrCpy $2 0
        ${Break}
      ${EndIf}
      StrCpy $2 ""
    ${Else}
      StrCpy $2 "$2$3"
    ${EndIf}
    IntOp $4 $4 + 1
  ${Loop}
  StrCpy $0 $2
  Pop $4
  Pop $3
  Pop $2
  Pop $1
  Exch $0
FunctionEnd
!macroend
!insertmacro PathHolds ""

Function AddToPath
  Call PathSize
  StrCpy $0 $R8
  StrCpy $1 $R9
  ${If} $0 = 0
    StrCpy $PathCreated 1
    WriteRegExpandStr HKCU "Environment" "Path" "$INSTDIR"
    StrCpy $PathAdded 1
    DetailPrint "PATH: $INSTDIR"
    Return
  ${EndIf}
  StrLen $2 "$INSTDIR"
  IntOp $2 $2 + $1
  IntOp $2 $2 + 1
  ${If} $0 <> 1
  ${AndIf} $0 <> 2
    StrCpy $Notes "$Notes$\r$\n$\r$\n$(PathNotText)"
    DetailPrint "$(PathNotText)"
    Return
  ${EndIf}
  ${If} $2 >= ${NSIS_MAX_STRLEN}
    StrCpy $Notes "$Notes$\r$\n$\r$\n$(PathTooLong)"
    DetailPrint "$(PathTooLong)"
    Return
  ${EndIf}
  ReadRegStr $3 HKCU "Environment" "Path"
  Push $3
  Push "$INSTDIR"
  Call PathHolds
  Pop $4
  ${If} $4 = 1
    DetailPrint "PATH already holds $INSTDIR"
    Return
  ${EndIf}
  StrCpy $PathSeparatorAdded 0
  StrCpy $4 $3 1 -1
  ${If} $3 == ""
  ${OrIf} $4 == ";"
    StrCpy $3 "$3$INSTDIR"
  ${Else}
    StrCpy $3 "$3;$INSTDIR"
    StrCpy $PathSeparatorAdded 1
  ${EndIf}
  ; The value keeps its type: %VARIABLES% in a REG_EXPAND_SZ stay unexpanded.
  ${If} $0 = 1
    WriteRegStr HKCU "Environment" "Path" $3
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $3
  ${EndIf}
  StrCpy $PathAdded 1
  DetailPrint "PATH: $INSTDIR"
FunctionEnd

Function un.RemoveFromPath
  Call un.PathSize
  StrCpy $0 $R8
  StrCpy $1 $R9
  ${If} $0 <> 1
  ${AndIf} $0 <> 2
    Return
  ${EndIf}
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    StrCpy $Notes "$(UnPathTooLong)"
    DetailPrint "$(UnPathTooLong)"
    Return
  ${EndIf}
  ReadRegStr $1 HKCU "Environment" "Path"
  ; Where the entry is still last, as the setup put it, exactly what the setup added goes.
  StrCpy $3 "$INSTDIR"
  ${If} $PathSeparatorAdded = 1
    StrCpy $3 ";$INSTDIR"
  ${EndIf}
  StrLen $4 $3
  StrCpy $5 $1 "" -$4
  StrCpy $2 $1 -$4
  StrCpy $6 $2 1 -1
  ${If} $5 == $3
    ${If} $PathSeparatorAdded = 1
    ${OrIf} $2 == ""
    ${OrIf} $6 == ";"
      Goto write
    ${EndIf}
  ${EndIf}
  ; Otherwise every entry but ours, joined as before: the others stay as they are.
  StrCpy $2 ""  ; the new value
  StrCpy $3 ""  ; the entry being read
  StrCpy $5 0   ; position
  StrCpy $6 0   ; entries kept so far
  ${Do}
    StrCpy $4 $1 1 $5
    ${If} $4 == ";"
    ${OrIf} $4 == ""
      ${If} $3 != "$INSTDIR"
        ${If} $6 > 0
          StrCpy $2 "$2;"
        ${EndIf}
        StrCpy $2 "$2$3"
        IntOp $6 $6 + 1
      ${EndIf}
      ${IfThen} $4 == "" ${|} ${Break} ${|}
      StrCpy $3 ""
    ${Else}
      StrCpy $3 "$3$4"
    ${EndIf}
    IntOp $5 $5 + 1
  ${Loop}
write:
  ${If} $2 == ""
  ${AndIf} $PathCreated = 1
    DeleteRegValue HKCU "Environment" "Path"
  ${ElseIf} $0 = 1
    WriteRegStr HKCU "Environment" "Path" $2
  ${Else}
    WriteRegExpandStr HKCU "Environment" "Path" $2
  ${EndIf}
FunctionEnd

; ---- the plug-in -----------------------------------------------------------------------------------

; The host folder without the backslashes it may end in.
Function TrimHostDir
  ${Do}
    StrCpy $0 $HostDir 1 -1
    ${If} $0 == "\"
    ${OrIf} $0 == "/"
      StrCpy $HostDir $HostDir -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
FunctionEnd


Function NoHostPage
  ${If} $HostDir != ""
    Abort
  ${EndIf}
  !insertmacro MUI_HEADER_TEXT "$(NoHostTitle)" "$(NoHostSubtitle)"
  nsDialogs::Create 1018
  Pop $0
  ${NSD_CreateLabel} 0 0 100% 100% "$(NoHostText)"
  Pop $0
  ; Nothing can be installed: only Back and Cancel stay.
  GetDlgItem $0 $HWNDPARENT 1
  EnableWindow $0 0
  nsDialogs::Show
FunctionEnd

; Removes the plug-ins that earlier runs renamed aside, where no host holds them any more.
Function RemoveAsidePlugins
  Delete "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
  ${IfNot} ${FileExists} "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
    DeleteRegValue HKCU "${RUNONCE_KEY}" "${RUNONCE_VALUE}"
    ${If} $RunOnceKeyCreated = 1
      DeleteRegKey /ifempty HKCU "${RUNONCE_KEY}"
      StrCpy $RunOnceKeyCreated 0
    ${EndIf}
  ${EndIf}
FunctionEnd

; A plug-in that a running host has loaded cannot be removed or written over, but it can be renamed:
; it goes aside under a name the host does not load, and is removed at the next logon (a per-user
; RunOnce entry: moving a file at restart needs rights a per-user setup does not have), or by the next
; setup or the uninstaller.
!macro MovePluginAside un
Function ${un}MovePluginAside
  StrCpy $1 ""
  ${For} $0 1 9
    ${If} $0 > 1
      StrCpy $1 ".$0"
    ${EndIf}
    ${IfNot} ${FileExists} "$PlugIns\${PLUGIN}$1.old"
      ClearErrors
      Rename "$PlugIns\${PLUGIN}" "$PlugIns\${PLUGIN}$1.old"
      ${IfNot} ${Errors}
        ${ExitFor}
      ${EndIf}
    ${EndIf}
  ${Next}
  ${If} ${FileExists} "$PlugIns\${PLUGIN}"
    MessageBox MB_ICONSTOP|MB_OK "$(CannotReplace)" /SD IDOK
    Abort "$(CannotReplace)"
  ${EndIf}
  !insertmacro HkcuKeyExists "${RUNONCE_KEY}"
  ${If} ${Errors}
    StrCpy $RunOnceKeyCreated 1
  ${EndIf}
  WriteRegStr HKCU "${RUNONCE_KEY}" "${RUNONCE_VALUE}" \
    '"$SYSDIR\cmd.exe" /c del /f /q "$PlugIns\${PLUGIN_ASIDE_PATTERN}"'
  StrCpy $RestartHost 1
  DetailPrint "$(RestartHost)"
FunctionEnd
!macroend
!insertmacro MovePluginAside ""
!insertmacro MovePluginAside "un."

Section "-prepare"
  ${IfNot} ${FileExists} "$LOCALAPPDATA\Programs\*.*"
    StrCpy $ProgramsCreated 1
  ${EndIf}
  !insertmacro HkcuKeyExists "${UNINSTALL_PARENT}"
  ${If} ${Errors}
    StrCpy $UninstallKeyCreated 1
  ${EndIf}
SectionEnd

Section "!$(SecPlugin)" SecPlugin
  SectionIn RO
  ${IfNot} ${FileExists} "$PlugIns\*.*"
    ClearErrors
    CreateDirectory "$PlugIns"
    ${If} ${Errors}
      Abort "$(CannotReplace)"
    ${EndIf}
    StrCpy $PlugInsCreated 1
  ${EndIf}
  Call RemoveAsidePlugins
  ${If} ${FileExists} "$PlugIns\${PLUGIN}"
    ClearErrors
    Delete "$PlugIns\${PLUGIN}"
    ${If} ${Errors}
      Call MovePluginAside
    ${EndIf}
  ${EndIf}
  SetOutPath "$PlugIns"
  File "/oname=${PLUGIN}" "${TPI}"
  ${If} $RestartHost = 1
    StrCpy $Notes "$Notes$\r$\n$\r$\n$(RestartHost)"
    MessageBox MB_ICONINFORMATION|MB_OK "$(RestartHost)" /SD IDOK
  ${EndIf}
SectionEnd

Section "$(SecCommandLine)" SecCommandLine
  SectionIn RO
  SetOutPath "$INSTDIR"
  File "/oname=kwc2hx.exe" "${EXE}"
  !include "${TEXTS_NSH}"
  WriteUninstaller "$INSTDIR\uninstall.exe"
SectionEnd

Section /o "$(SecPath)" SecPath
  Call AddToPath
SectionEnd

Section "-register"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "kwc2hx ${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "${PUBLISHER}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\kwc2hx.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" ${ESTIMATED_KB}
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; What the uninstaller takes away again.
  WriteRegStr HKCU "${UNINSTALL_KEY}" "PlugInsFolder" "$PlugIns"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PlugInsFolderCreated" "$PlugInsCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "ProgramsFolderCreated" "$ProgramsCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "UninstallKeyCreated" "$UninstallKeyCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "RunOnceKeyCreated" "$RunOnceKeyCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathAdded" "$PathAdded"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" "$PathCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathSeparatorAdded" "$PathSeparatorAdded"
  ${If} $PathAdded = 1
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  ${If} $RestartHost = 1
    SetErrorLevel ${EXIT_RESTART_HOST}
  ${EndIf}
SectionEnd

!insertmacro MUI_FUNCTION_DESCRIPTION_BEGIN
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPlugin} "$(SecPluginText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecCommandLine} "$(SecCommandLineText)"
  !insertmacro MUI_DESCRIPTION_TEXT ${SecPath} "$(SecPathText)"
!insertmacro MUI_FUNCTION_DESCRIPTION_END

; After the sections, whose numbers it uses.
Function .onInit
  ${GetParameters} $Parameters
  ClearErrors
  ${GetOptions} $Parameters "/HOSTDIR=" $HostDir
  ${If} ${Errors}
    ReadRegStr $HostDir HKCU "${HOST_KEY}" "${HOST_VALUE}"
  ${EndIf}
  Call TrimHostDir
  ${If} $HostDir != ""
  ${AndIfNot} ${FileExists} "$HostDir\*.*"
    StrCpy $HostDir ""
  ${EndIf}
  ${If} $HostDir == ""
  ${AndIf} ${Silent}
    SetErrorLevel ${EXIT_NO_HOST}
    Quit
  ${EndIf}
  StrCpy $PlugIns "$HostDir\PlugIns"

  ClearErrors
  ${GetOptions} $Parameters "/PATH=" $0
  ${IfNot} ${Errors}
    ${If} $0 == "yes"
      !insertmacro SelectSection ${SecPath}
    ${Else}
      !insertmacro UnselectSection ${SecPath}
    ${EndIf}
  ${EndIf}

  ; What an earlier installation recorded stays true of what it left.
  ReadRegDWORD $PathAdded HKCU "${UNINSTALL_KEY}" "PathAdded"
  ReadRegDWORD $PathCreated HKCU "${UNINSTALL_KEY}" "PathCreated"
  ReadRegDWORD $PathSeparatorAdded HKCU "${UNINSTALL_KEY}" "PathSeparatorAdded"
  ReadRegDWORD $ProgramsCreated HKCU "${UNINSTALL_KEY}" "ProgramsFolderCreated"
  ReadRegDWORD $UninstallKeyCreated HKCU "${UNINSTALL_KEY}" "UninstallKeyCreated"
  ReadRegDWORD $RunOnceKeyCreated HKCU "${UNINSTALL_KEY}" "RunOnceKeyCreated"
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PlugInsFolder"
  ${If} $0 == $PlugIns
    ReadRegDWORD $PlugInsCreated HKCU "${UNINSTALL_KEY}" "PlugInsFolderCreated"
  ${EndIf}
  StrCpy $RestartHost 0
  StrCpy $Notes ""
FunctionEnd

; ---- the uninstaller -------------------------------------------------------------------------------

Function un.onInit
  ReadRegStr $PlugIns HKCU "${UNINSTALL_KEY}" "PlugInsFolder"
  ReadRegDWORD $PlugInsCreated HKCU "${UNINSTALL_KEY}" "PlugInsFolderCreated"
  ReadRegDWORD $ProgramsCreated HKCU "${UNINSTALL_KEY}" "ProgramsFolderCreated"
  ReadRegDWORD $UninstallKeyCreated HKCU "${UNINSTALL_KEY}" "UninstallKeyCreated"
  ReadRegDWORD $RunOnceKeyCreated HKCU "${UNINSTALL_KEY}" "RunOnceKeyCreated"
  ReadRegDWORD $PathAdded HKCU "${UNINSTALL_KEY}" "PathAdded"
  ReadRegDWORD $PathCreated HKCU "${UNINSTALL_KEY}" "PathCreated"
  ReadRegDWORD $PathSeparatorAdded HKCU "${UNINSTALL_KEY}" "PathSeparatorAdded"
  StrCpy $RestartHost 0
  StrCpy $Notes ""
FunctionEnd

Section "Uninstall"
  ${If} $PlugIns != ""
    ${If} ${FileExists} "$PlugIns\${PLUGIN}"
      ClearErrors
      Delete "$PlugIns\${PLUGIN}"
      ${If} ${Errors}
        Call un.MovePluginAside
      ${EndIf}
    ${EndIf}
    Delete "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
    ${IfNot} ${FileExists} "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
      DeleteRegValue HKCU "${RUNONCE_KEY}" "${RUNONCE_VALUE}"
      ${If} $RunOnceKeyCreated = 1
        DeleteRegKey /ifempty HKCU "${RUNONCE_KEY}"
      ${EndIf}
    ${EndIf}
    ${If} $PlugInsCreated = 1
      RMDir "$PlugIns"
    ${EndIf}
  ${EndIf}
  ${If} $PathAdded = 1
    Call un.RemoveFromPath
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  Delete "$INSTDIR\kwc2hx.exe"
  !include "${UN_TEXTS_NSH}"
  Delete "$INSTDIR\uninstall.exe"
  RMDir "$INSTDIR"
  ${If} $ProgramsCreated = 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
  ${If} $UninstallKeyCreated = 1
    DeleteRegKey /ifempty HKCU "${UNINSTALL_PARENT}"
  ${EndIf}
  ${If} $RestartHost = 1
    MessageBox MB_ICONINFORMATION|MB_OK "$(UnRestartHost)" /SD IDOK
    SetErrorLevel ${EXIT_RESTART_HOST}
  ${EndIf}
  ${If} $Notes != ""
    MessageBox MB_ICONINFORMATION|MB_OK "$Notes" /SD IDOK
  ${EndIf}
SectionEnd
