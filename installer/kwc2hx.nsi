; The per-user setup program of kwc2hx: the plug-in into the host's PlugIns folder, the command line
; into %LOCALAPPDATA%\Programs\kwc2hx (on the user's PATH if asked), an uninstaller in the user's
; Add/Remove Programs. installer/make-setup builds it; every define below comes from there:
;
;   VERSION VI_VERSION OUTFILE TPI EXE TEXTS (folder of the texts) TEXTS_NSH (their File lines)
;   UN_TEXTS_NSH (their Delete lines) ESTIMATED_KB
;
; Command line: /S silent, /HOSTDIR=FOLDER the host's application folder instead of its registry
; value or the folder an earlier setup installed to (the default of the host's page otherwise),
; /PATH=yes|no the command line on PATH or not (default: no), /D=FOLDER (last) where the command line
; goes. Exit codes: 0 done, 3 no host found (nothing installed), 3010 done but the host held the old
; plug-in: it was renamed aside and the host must be restarted; 1 cancelled, 2 failed.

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

; The version stands on the first page and under every other, not in each title and sentence: a build
; between releases has a long one.
Name "kwc2hx"
OutFile "${OUTFILE}"
InstallDir "$LOCALAPPDATA\Programs\kwc2hx"
ShowInstDetails show
ShowUninstDetails show
; A second setup goes where the first one put the command line, unless /D says otherwise.
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
; The folder page asks for the host's folder, which takes next to no space of its own.
SpaceTexts none
BrandingText "kwc2hx ${VERSION}"

VIProductVersion "${VI_VERSION}"
VIAddVersionKey /LANG=1033 "ProductName" "kwc2hx"
VIAddVersionKey /LANG=1033 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=1033 "FileDescription" "kwc2hx ${VERSION} setup"
VIAddVersionKey /LANG=1033 "CompanyName" "${PUBLISHER}"
VIAddVersionKey /LANG=1033 "LegalCopyright" "MIT License, ${PUBLISHER}"

Var HostDir
; 1 when the host's folder was found (its registry value or /HOSTDIR), before the user chose one.
Var HostFound
Var HostPageText
Var PlugIns
; The PlugIns folder an earlier setup installed to, when it is another one than this setup's.
Var OldPlugIns
; A folder other than $PlugIns where a held plug-in waits, renamed aside, for the next logon.
Var AsideFolder
Var PlugInsCreated
Var ProgramsCreated
Var UninstallKeyCreated
Var RunOnceKeyCreated
Var PathAdded
Var PathCreated
Var PathSeparatorAdded
Var PathFolder
; 1 when the setup took an earlier folder of the command line out of PATH.
Var PathRemoved
Var RestartHost
Var Notes
Var Parameters

; No "Are you sure you want to quit?": until the files are copied, quitting leaves nothing behind.
!define MUI_WELCOMEPAGE_TITLE "$(WelcomeTitle)"
!define MUI_WELCOMEPAGE_TITLE_3LINES
!define MUI_WELCOMEPAGE_TEXT "$(WelcomeText)"
!insertmacro MUI_PAGE_WELCOME
!insertmacro MUI_PAGE_LICENSE "${TEXTS}\LICENSE.txt"
; The host's folder: found in the host's registry value, or chosen by the user.
!define MUI_PAGE_HEADER_TEXT "$(HostPageTitle)"
!define MUI_PAGE_HEADER_SUBTEXT "$(HostPageSubtitle)"
!define MUI_DIRECTORYPAGE_TEXT_TOP "$HostPageText"
!define MUI_DIRECTORYPAGE_TEXT_DESTINATION "$(HostFolderLabel)"
!define MUI_DIRECTORYPAGE_VARIABLE $HostDir
!define MUI_PAGE_CUSTOMFUNCTION_PRE HostPagePre
!define MUI_PAGE_CUSTOMFUNCTION_LEAVE HostPageLeave
!insertmacro MUI_PAGE_DIRECTORY
!insertmacro MUI_PAGE_COMPONENTS
!insertmacro MUI_PAGE_INSTFILES
!define MUI_FINISHPAGE_TITLE "$(FinishTitle)"
!define MUI_FINISHPAGE_TEXT "$(FinishText)$Notes"
!insertmacro MUI_PAGE_FINISH

!define MUI_UNCONFIRMPAGE_TEXT_TOP "$(UnConfirmText)"
; The stock label of the folder, "Uninstalling from:", is cut off in its narrow place.
!define MUI_UNCONFIRMPAGE_TEXT_LOCATION "$(UnConfirmFolder)"
!insertmacro MUI_UNPAGE_CONFIRM
!insertmacro MUI_UNPAGE_INSTFILES

!insertmacro MUI_LANGUAGE "English"
!insertmacro MUI_LANGUAGE "German"
!insertmacro MUI_LANGUAGE "French"

!include "kwc2hx-texts.nsh"
; The folder browser of the host's page asks for the host's folder, not for one to install into.
DirText "" "" "" "$(HostBrowseText)"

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

; Takes the entry $PathFolder out of PATH again, as the setup added it.
!macro RemoveFromPath un
Function ${un}RemoveFromPath
  Call ${un}PathSize
  StrCpy $0 $R8
  StrCpy $1 $R9
  ${If} $0 <> 1
  ${AndIf} $0 <> 2
    Return
  ${EndIf}
  ${If} $1 >= ${NSIS_MAX_STRLEN}
    !if "${un}" == "un."
      StrCpy $Notes "$(UnPathTooLong)"
      DetailPrint "$(UnPathTooLong)"
    !else
      StrCpy $Notes "$Notes$\r$\n$\r$\n$(OldPathTooLong)"
      DetailPrint "$(OldPathTooLong)"
    !endif
    Return
  ${EndIf}
  ReadRegStr $1 HKCU "Environment" "Path"
  ; Where the entry is still last, as the setup put it, exactly what the setup added goes.
  StrCpy $3 "$PathFolder"
  ${If} $PathSeparatorAdded = 1
    StrCpy $3 ";$PathFolder"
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
      ${If} $3 != "$PathFolder"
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
!macroend
!insertmacro RemoveFromPath ""
!insertmacro RemoveFromPath "un."

; ---- the plug-in -----------------------------------------------------------------------------------

; The host's folder as the plug-in is to find it: without the backslashes it may end in, and its
; parent where the PlugIns folder itself was named.
Function NormalizeHostDir
  ${Do}
    StrCpy $0 $HostDir 1 -1
    ${If} $0 == "\"
    ${OrIf} $0 == "/"
      StrCpy $HostDir $HostDir -1
    ${Else}
      ${Break}
    ${EndIf}
  ${Loop}
  ${GetFileName} $HostDir $0
  ${If} $0 == "PlugIns"
  ${AndIfNot} ${FileExists} "$HostDir\PlugIns\*.*"
    ${GetParent} $HostDir $HostDir
  ${EndIf}
FunctionEnd

; $PlugIns for $HostDir, and what an earlier installation recorded of it.
Function SetPlugIns
  StrCpy $PlugIns "$HostDir\PlugIns"
  StrCpy $PlugInsCreated 0
  StrCpy $OldPlugIns ""
  ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PlugInsFolder"
  ${If} $0 == $PlugIns
    ReadRegDWORD $PlugInsCreated HKCU "${UNINSTALL_KEY}" "PlugInsFolderCreated"
  ${ElseIf} $0 != ""
    StrCpy $OldPlugIns $0
  ${EndIf}
FunctionEnd

Function HostPagePre
  ${If} $HostFound = 1
    StrCpy $HostPageText "$(HostFoundText)"
  ${Else}
    StrCpy $HostPageText "$(HostNotFoundText)"
  ${EndIf}
FunctionEnd

; The chosen folder must exist; one without a PlugIns folder is most likely not the host's, and one
; this user may not write into cannot take the plug-in.
Function HostPageLeave
  Call NormalizeHostDir
  ${If} $HostDir == ""
  ${OrIfNot} ${FileExists} "$HostDir\*.*"
    MessageBox MB_ICONEXCLAMATION|MB_OK "$(HostDirMissing)"
    Abort
  ${EndIf}
  ${If} ${FileExists} "$HostDir\PlugIns\*.*"
    ; A file of a new name of its own, so that nothing already there is touched.
    ClearErrors
    GetTempFileName $0 "$HostDir\PlugIns"
    ${If} ${Errors}
    ${OrIf} $0 == ""
      MessageBox MB_ICONEXCLAMATION|MB_OK "$(HostDirNotWritable)"
      Abort
    ${EndIf}
    Delete $0
  ${Else}
    MessageBox MB_ICONQUESTION|MB_YESNO|MB_DEFBUTTON2 "$(NoPlugInsFolder)" IDYES +2
    Abort
  ${EndIf}
  Call SetPlugIns
FunctionEnd

; The RunOnce entry that removes at the next logon what was renamed aside, in $PlugIns and in
; $AsideFolder; without either, the entry goes.
!macro WriteRunOnce un
Function ${un}WriteRunOnce
  StrCpy $2 ""
  ${If} ${FileExists} "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
    StrCpy $2 ' "$PlugIns\${PLUGIN_ASIDE_PATTERN}"'
  ${EndIf}
  ${If} $AsideFolder != ""
  ${AndIf} ${FileExists} "$AsideFolder\${PLUGIN_ASIDE_PATTERN}"
    StrCpy $2 '$2 "$AsideFolder\${PLUGIN_ASIDE_PATTERN}"'
  ${EndIf}
  ${If} $2 == ""
    DeleteRegValue HKCU "${RUNONCE_KEY}" "${RUNONCE_VALUE}"
    ${If} $RunOnceKeyCreated = 1
      DeleteRegKey /ifempty HKCU "${RUNONCE_KEY}"
      StrCpy $RunOnceKeyCreated 0
    ${EndIf}
    Return
  ${EndIf}
  !insertmacro HkcuKeyExists "${RUNONCE_KEY}"
  ${If} ${Errors}
    StrCpy $RunOnceKeyCreated 1
  ${EndIf}
  WriteRegStr HKCU "${RUNONCE_KEY}" "${RUNONCE_VALUE}" '"$SYSDIR\cmd.exe" /c del /f /q$2'
FunctionEnd
!macroend
!insertmacro WriteRunOnce ""
!insertmacro WriteRunOnce "un."

; Removes the plug-ins that earlier runs renamed aside, where no host holds them any more.
!macro RemoveAsidePlugins un
Function ${un}RemoveAsidePlugins
  Delete "$PlugIns\${PLUGIN_ASIDE_PATTERN}"
  ${If} $AsideFolder == $PlugIns
    StrCpy $AsideFolder ""
  ${EndIf}
  ${If} $AsideFolder != ""
    Delete "$AsideFolder\${PLUGIN_ASIDE_PATTERN}"
    ${IfNot} ${FileExists} "$AsideFolder\${PLUGIN_ASIDE_PATTERN}"
      StrCpy $AsideFolder ""
    ${EndIf}
  ${EndIf}
  Call ${un}WriteRunOnce
FunctionEnd
!macroend
!insertmacro RemoveAsidePlugins ""
!insertmacro RemoveAsidePlugins "un."

; A plug-in that a running host has loaded cannot be removed or written over, but it can be renamed:
; the one in the folder $R0 goes aside under a name the host does not load, and is removed at the next
; logon (a per-user RunOnce entry: moving a file at restart needs rights a per-user setup does not
; have), or by the next setup or the uninstaller. The error flag is set when it could not be renamed.
!macro MovePluginAside un
Function ${un}MovePluginAside
  StrCpy $1 ""
  ${For} $0 1 9
    ${If} $0 > 1
      StrCpy $1 ".$0"
    ${EndIf}
    ${IfNot} ${FileExists} "$R0\${PLUGIN}$1.old"
      ClearErrors
      Rename "$R0\${PLUGIN}" "$R0\${PLUGIN}$1.old"
      ${IfNot} ${Errors}
        ${ExitFor}
      ${EndIf}
    ${EndIf}
  ${Next}
  ClearErrors
  ${If} ${FileExists} "$R0\${PLUGIN}"
    SetErrors
    Return
  ${EndIf}
  ${If} $R0 != $PlugIns
    StrCpy $AsideFolder $R0
  ${EndIf}
  Call ${un}WriteRunOnce
  StrCpy $RestartHost 1
FunctionEnd
!macroend
!insertmacro MovePluginAside ""
!insertmacro MovePluginAside "un."

; The plug-in an earlier setup put into another PlugIns folder: removed, or renamed aside where a
; running host holds it, so that no host loads it from there any more.
Function RemoveOldPlugin
  Delete "$OldPlugIns\${PLUGIN_ASIDE_PATTERN}"
  ${If} ${FileExists} "$OldPlugIns\${PLUGIN}"
    ClearErrors
    Delete "$OldPlugIns\${PLUGIN}"
    ${If} ${Errors}
      StrCpy $R0 $OldPlugIns
      Call MovePluginAside
      ${If} ${Errors}
        StrCpy $Notes "$Notes$\r$\n$\r$\n$(OldCannotRemove)"
        DetailPrint "$(OldCannotRemove)"
        Return
      ${EndIf}
      StrCpy $Notes "$Notes$\r$\n$\r$\n$(OldHeld)"
      DetailPrint "$(OldHeld)"
      Return
    ${EndIf}
  ${EndIf}
  ReadRegDWORD $0 HKCU "${UNINSTALL_KEY}" "PlugInsFolderCreated"
  ${If} $0 = 1
    RMDir "$OldPlugIns"
  ${EndIf}
  DetailPrint "$(OldRemoved)"
FunctionEnd

; The command line an earlier setup put into another folder (/D): its files go, and its PATH entry.
Function RemoveOldCommandLine
  ReadRegStr $R1 HKCU "${UNINSTALL_KEY}" "InstallLocation"
  ${If} $R1 == ""
  ${OrIf} $R1 == $INSTDIR
    Return
  ${EndIf}
  Delete "$R1\kwc2hx.exe"
  !define TEXTS_FOLDER "$R1"
  !include "${UN_TEXTS_NSH}"
  !undef TEXTS_FOLDER
  Delete "$R1\uninstall.exe"
  RMDir "$R1"
  ${If} $ProgramsCreated = 1
    RMDir "$LOCALAPPDATA\Programs"
  ${EndIf}
  ${If} $PathAdded = 1
    StrCpy $PathFolder $R1
    Call RemoveFromPath
    StrCpy $PathAdded 0
    StrCpy $PathSeparatorAdded 0
    StrCpy $PathRemoved 1
  ${EndIf}
  DetailPrint "$(OldCommandLineRemoved)"
FunctionEnd

Section "-prepare"
  Call RemoveOldCommandLine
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
      MessageBox MB_ICONSTOP|MB_OK "$(HostDirNotWritable)" /SD IDOK
      Abort "$(HostDirNotWritable)"
    ${EndIf}
    StrCpy $PlugInsCreated 1
  ${EndIf}
  ${If} $OldPlugIns != ""
    Call RemoveOldPlugin
  ${EndIf}
  Call RemoveAsidePlugins
  ${If} ${FileExists} "$PlugIns\${PLUGIN}"
    ClearErrors
    Delete "$PlugIns\${PLUGIN}"
    ${If} ${Errors}
      StrCpy $R0 $PlugIns
      Call MovePluginAside
      ${If} ${Errors}
        MessageBox MB_ICONSTOP|MB_OK "$(CannotReplace)" /SD IDOK
        Abort "$(CannotReplace)"
      ${EndIf}
      StrCpy $Notes "$Notes$\r$\n$\r$\n$(RestartHost)"
      DetailPrint "$(RestartHost)"
      MessageBox MB_ICONINFORMATION|MB_OK "$(RestartHost)" /SD IDOK
    ${EndIf}
  ${EndIf}
  SetOutPath "$PlugIns"
  File "/oname=${PLUGIN}" "${TPI}"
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
  WriteRegStr HKCU "${UNINSTALL_KEY}" "AsideFolder" "$AsideFolder"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "ProgramsFolderCreated" "$ProgramsCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "UninstallKeyCreated" "$UninstallKeyCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "RunOnceKeyCreated" "$RunOnceKeyCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathAdded" "$PathAdded"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathCreated" "$PathCreated"
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "PathSeparatorAdded" "$PathSeparatorAdded"
  ${If} $PathAdded = 1
  ${OrIf} $PathRemoved = 1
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
  ; Without either, the folder an earlier setup put the plug-in into: a user who chose it once is
  ; not asked again.
  ${If} $HostDir == ""
    ReadRegStr $0 HKCU "${UNINSTALL_KEY}" "PlugInsFolder"
    ${If} $0 != ""
      ${GetParent} $0 $HostDir
    ${EndIf}
  ${EndIf}
  Call NormalizeHostDir
  ${If} $HostDir != ""
  ${AndIfNot} ${FileExists} "$HostDir\*.*"
    StrCpy $HostDir ""
  ${EndIf}
  ${If} $HostDir == ""
  ${AndIf} ${Silent}
    SetErrorLevel ${EXIT_NO_HOST}
    Quit
  ${EndIf}
  StrCpy $HostFound 0
  ${If} $HostDir != ""
    StrCpy $HostFound 1
  ${EndIf}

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
  ReadRegStr $AsideFolder HKCU "${UNINSTALL_KEY}" "AsideFolder"
  Call SetPlugIns
  StrCpy $RestartHost 0
  StrCpy $PathRemoved 0
  StrCpy $Notes ""
FunctionEnd

; ---- the uninstaller -------------------------------------------------------------------------------

Function un.onInit
  ReadRegStr $PlugIns HKCU "${UNINSTALL_KEY}" "PlugInsFolder"
  ReadRegStr $AsideFolder HKCU "${UNINSTALL_KEY}" "AsideFolder"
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
    Call un.RemoveAsidePlugins
    ${If} ${FileExists} "$PlugIns\${PLUGIN}"
      ClearErrors
      Delete "$PlugIns\${PLUGIN}"
      ${If} ${Errors}
        StrCpy $R0 $PlugIns
        Call un.MovePluginAside
        ${If} ${Errors}
          StrCpy $Notes "$(UnCannotRemove)"
        ${EndIf}
      ${EndIf}
    ${EndIf}
    ${If} $PlugInsCreated = 1
      RMDir "$PlugIns"
    ${EndIf}
  ${EndIf}
  ${If} $PathAdded = 1
    StrCpy $PathFolder $INSTDIR
    Call un.RemoveFromPath
    SendMessage ${HWND_BROADCAST} ${WM_SETTINGCHANGE} 0 "STR:Environment" /TIMEOUT=5000
  ${EndIf}
  Delete "$INSTDIR\kwc2hx.exe"
  !define TEXTS_FOLDER "$INSTDIR"
  !include "${UN_TEXTS_NSH}"
  !undef TEXTS_FOLDER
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
