; The setup program's own texts, in each of its languages. $PlugIns, $HostDir, $OldPlugIns and $INSTDIR
; are filled in when the page or box is shown.

LangString WelcomeTitle ${LANG_ENGLISH} "kwc2hx ${VERSION}"
LangString WelcomeTitle ${LANG_GERMAN} "kwc2hx ${VERSION}"
LangString WelcomeTitle ${LANG_FRENCH} "kwc2hx ${VERSION}"

LangString WelcomeText ${LANG_ENGLISH} "kwc2hx converts the designs of the 3-D design application (the host) into Hangarix projects.$\r$\n$\r$\nThis setup installs, for you alone:$\r$\n$\r$\n- the plug-in kwc2hx.tpi into the host's PlugIns folder (you confirm the host's folder on a later page)$\r$\n- the command line kwc2hx.exe into$\r$\n   $INSTDIR$\r$\n$\r$\nClose the host before you go on."
LangString WelcomeText ${LANG_GERMAN} "kwc2hx wandelt die Entwürfe der 3-D-Konstruktionsanwendung (des Hosts) in Hangarix-Projekte um.$\r$\n$\r$\nDieses Setup installiert nur für Sie:$\r$\n$\r$\n- das Plug-in kwc2hx.tpi in den Ordner PlugIns des Hosts (den Ordner des Hosts bestätigen Sie auf einer der nächsten Seiten)$\r$\n- die Befehlszeile kwc2hx.exe nach$\r$\n   $INSTDIR$\r$\n$\r$\nSchließen Sie den Host, bevor Sie fortfahren."
LangString WelcomeText ${LANG_FRENCH} "kwc2hx convertit les conceptions de l'application de conception 3D (l'hôte) en projets Hangarix.$\r$\n$\r$\nCe programme d'installation installe, pour vous seul :$\r$\n$\r$\n- le module kwc2hx.tpi dans le dossier PlugIns de l'hôte (vous confirmerez le dossier de l'hôte sur une page suivante)$\r$\n- la ligne de commande kwc2hx.exe dans$\r$\n   $INSTDIR$\r$\n$\r$\nFermez l'hôte avant de continuer."

LangString HostPageTitle ${LANG_ENGLISH} "The host's folder"
LangString HostPageTitle ${LANG_GERMAN} "Der Ordner des Hosts"
LangString HostPageTitle ${LANG_FRENCH} "Le dossier de l'hôte"

LangString HostPageSubtitle ${LANG_ENGLISH} "The plug-in goes into its PlugIns folder."
LangString HostPageSubtitle ${LANG_GERMAN} "Das Plug-in kommt in dessen Ordner PlugIns."
LangString HostPageSubtitle ${LANG_FRENCH} "Le module va dans son dossier PlugIns."

LangString HostFoundText ${LANG_ENGLISH} "The 3-D design application (the host) is installed in the folder below; the plug-in goes into its PlugIns folder. Choose another folder only if the host you use is installed elsewhere."
LangString HostFoundText ${LANG_GERMAN} "Die 3-D-Konstruktionsanwendung (der Host) ist im Ordner unten installiert; das Plug-in kommt in dessen Ordner PlugIns. Wählen Sie nur dann einen anderen Ordner, wenn der Host, den Sie verwenden, anderswo installiert ist."
LangString HostFoundText ${LANG_FRENCH} "L'application de conception 3D (l'hôte) est installée dans le dossier ci-dessous ; le module va dans son dossier PlugIns. Ne choisissez un autre dossier que si l'hôte que vous utilisez est installé ailleurs."

LangString HostNotFoundText ${LANG_ENGLISH} "Setup could not find where the 3-D design application (the host) is installed. Choose its folder: the one that holds the host's program and its PlugIns folder. The plug-in goes into that PlugIns folder."
LangString HostNotFoundText ${LANG_GERMAN} "Das Setup konnte nicht feststellen, wo die 3-D-Konstruktionsanwendung (der Host) installiert ist. Wählen Sie ihren Ordner: den, der das Programm des Hosts und seinen Ordner PlugIns enthält. Das Plug-in kommt in diesen Ordner PlugIns."
LangString HostNotFoundText ${LANG_FRENCH} "Le programme d'installation n'a pas trouvé où l'application de conception 3D (l'hôte) est installée. Choisissez son dossier : celui qui contient le programme de l'hôte et son dossier PlugIns. Le module va dans ce dossier PlugIns."

LangString HostFolderLabel ${LANG_ENGLISH} "The host's folder"
LangString HostFolderLabel ${LANG_GERMAN} "Ordner des Hosts"
LangString HostFolderLabel ${LANG_FRENCH} "Dossier de l'hôte"

LangString HostBrowseText ${LANG_ENGLISH} "Choose the folder the host is installed in (the one that holds its PlugIns folder):"
LangString HostBrowseText ${LANG_GERMAN} "Wählen Sie den Ordner, in dem der Host installiert ist (den, der seinen Ordner PlugIns enthält):"
LangString HostBrowseText ${LANG_FRENCH} "Choisissez le dossier où l'hôte est installé (celui qui contient son dossier PlugIns) :"

LangString HostDirMissing ${LANG_ENGLISH} "There is no folder $HostDir. Choose the folder the host is installed in."
LangString HostDirMissing ${LANG_GERMAN} "Einen Ordner $HostDir gibt es nicht. Wählen Sie den Ordner, in dem der Host installiert ist."
LangString HostDirMissing ${LANG_FRENCH} "Il n'y a pas de dossier $HostDir. Choisissez le dossier où l'hôte est installé."

LangString NoPlugInsFolder ${LANG_ENGLISH} "$HostDir holds no PlugIns folder, so it is probably not the host's folder.$\r$\n$\r$\nMake a new folder PlugIns in it and install the plug-in there all the same?"
LangString NoPlugInsFolder ${LANG_GERMAN} "$HostDir enthält keinen Ordner PlugIns und ist daher wohl nicht der Ordner des Hosts.$\r$\n$\r$\nTrotzdem einen neuen Ordner PlugIns darin anlegen und das Plug-in dorthin installieren?"
LangString NoPlugInsFolder ${LANG_FRENCH} "$HostDir ne contient pas de dossier PlugIns : ce n'est probablement pas le dossier de l'hôte.$\r$\n$\r$\nCréer quand même un dossier PlugIns dans celui-ci et y installer le module ?"

LangString HostDirNotWritable ${LANG_ENGLISH} "Windows does not let you write into $HostDir\PlugIns, so the plug-in cannot go there. Choose another folder, or run this setup as an administrator (right-click it, then Run as administrator)."
LangString HostDirNotWritable ${LANG_GERMAN} "Windows lässt Sie nicht in $HostDir\PlugIns schreiben, das Plug-in kann daher nicht dorthin. Wählen Sie einen anderen Ordner, oder führen Sie dieses Setup als Administrator aus (Rechtsklick darauf, dann Als Administrator ausführen)."
LangString HostDirNotWritable ${LANG_FRENCH} "Windows ne vous permet pas d'écrire dans $HostDir\PlugIns ; le module ne peut donc pas y aller. Choisissez un autre dossier, ou lancez ce programme d'installation en tant qu'administrateur (clic droit dessus, puis Exécuter en tant qu'administrateur)."

LangString OldRemoved ${LANG_ENGLISH} "The plug-in was removed from $OldPlugIns, where an earlier setup had put it."
LangString OldRemoved ${LANG_GERMAN} "Das Plug-in wurde aus $OldPlugIns entfernt, wohin ein früheres Setup es gelegt hatte."
LangString OldRemoved ${LANG_FRENCH} "Le module a été retiré de $OldPlugIns, où une installation précédente l'avait mis."

LangString OldHeld ${LANG_ENGLISH} "A running host holds the plug-in an earlier setup put into $OldPlugIns. It was renamed aside, so the host no longer loads it once you restart it, and it is removed when you next log on."
LangString OldHeld ${LANG_GERMAN} "Ein laufender Host hält das Plug-in, das ein früheres Setup nach $OldPlugIns gelegt hatte. Es wurde umbenannt, sodass der Host es nach einem Neustart nicht mehr lädt, und wird bei Ihrer nächsten Anmeldung entfernt."
LangString OldHeld ${LANG_FRENCH} "Un hôte en cours d'exécution garde le module qu'une installation précédente avait mis dans $OldPlugIns. Il a été renommé, l'hôte ne le chargera donc plus après son redémarrage, et il sera supprimé à votre prochaine ouverture de session."

LangString OldCannotRemove ${LANG_ENGLISH} "The plug-in an earlier setup put into $OldPlugIns can be neither removed nor renamed. Close the host and delete $OldPlugIns\kwc2hx.tpi yourself."
LangString OldCannotRemove ${LANG_GERMAN} "Das Plug-in, das ein früheres Setup nach $OldPlugIns gelegt hatte, kann weder entfernt noch umbenannt werden. Schließen Sie den Host und löschen Sie $OldPlugIns\kwc2hx.tpi selbst."
LangString OldCannotRemove ${LANG_FRENCH} "Le module qu'une installation précédente avait mis dans $OldPlugIns ne peut être ni supprimé ni renommé. Fermez l'hôte et supprimez vous-même $OldPlugIns\kwc2hx.tpi."

LangString SecPlugin ${LANG_ENGLISH} "Plug-in"
LangString SecPlugin ${LANG_GERMAN} "Plug-in"
LangString SecPlugin ${LANG_FRENCH} "Module"

LangString SecPluginText ${LANG_ENGLISH} "kwc2hx.tpi into $PlugIns"
LangString SecPluginText ${LANG_GERMAN} "kwc2hx.tpi nach $PlugIns"
LangString SecPluginText ${LANG_FRENCH} "kwc2hx.tpi dans $PlugIns"

LangString SecCommandLine ${LANG_ENGLISH} "Command line"
LangString SecCommandLine ${LANG_GERMAN} "Befehlszeile"
LangString SecCommandLine ${LANG_FRENCH} "Ligne de commande"

LangString SecCommandLineText ${LANG_ENGLISH} "kwc2hx.exe, the license and the notes into $INSTDIR"
LangString SecCommandLineText ${LANG_GERMAN} "kwc2hx.exe, die Lizenz und die Hinweise nach $INSTDIR"
LangString SecCommandLineText ${LANG_FRENCH} "kwc2hx.exe, la licence et les notes dans $INSTDIR"

LangString SecPath ${LANG_ENGLISH} "Add to PATH"
LangString SecPath ${LANG_GERMAN} "Zu PATH hinzufügen"
LangString SecPath ${LANG_FRENCH} "Ajouter au PATH"

LangString SecPathText ${LANG_ENGLISH} "Adds $INSTDIR to your PATH, so that a new Command Prompt finds kwc2hx by name."
LangString SecPathText ${LANG_GERMAN} "Fügt $INSTDIR zu Ihrem PATH hinzu, damit eine neue Eingabeaufforderung kwc2hx beim Namen findet."
LangString SecPathText ${LANG_FRENCH} "Ajoute $INSTDIR à votre PATH, pour qu'une nouvelle invite de commandes trouve kwc2hx par son nom."

LangString PathTooLong ${LANG_ENGLISH} "Your PATH is longer than this setup can safely rewrite, so it was left as it was. To call kwc2hx by name, add $INSTDIR to it yourself."
LangString PathTooLong ${LANG_GERMAN} "Ihr PATH ist länger, als dieses Setup ihn sicher neu schreiben kann; er blieb daher, wie er war. Um kwc2hx beim Namen aufzurufen, fügen Sie $INSTDIR selbst hinzu."
LangString PathTooLong ${LANG_FRENCH} "Votre PATH est plus long que ce que ce programme d'installation peut réécrire sans risque ; il est donc resté tel quel. Pour appeler kwc2hx par son nom, ajoutez-y vous-même $INSTDIR."

LangString PathNotText ${LANG_ENGLISH} "Your PATH is not stored as text, so it was left as it was. To call kwc2hx by name, add $INSTDIR to it yourself."
LangString PathNotText ${LANG_GERMAN} "Ihr PATH ist nicht als Text gespeichert; er blieb daher, wie er war. Um kwc2hx beim Namen aufzurufen, fügen Sie $INSTDIR selbst hinzu."
LangString PathNotText ${LANG_FRENCH} "Votre PATH n'est pas enregistré comme texte ; il est donc resté tel quel. Pour appeler kwc2hx par son nom, ajoutez-y vous-même $INSTDIR."

LangString UnPathTooLong ${LANG_ENGLISH} "Your PATH is longer than this uninstaller can safely rewrite, so it was left as it was. Remove $INSTDIR from it yourself."
LangString UnPathTooLong ${LANG_GERMAN} "Ihr PATH ist länger, als dieses Deinstallationsprogramm ihn sicher neu schreiben kann; er blieb daher, wie er war. Entfernen Sie $INSTDIR selbst daraus."
LangString UnPathTooLong ${LANG_FRENCH} "Votre PATH est plus long que ce que ce programme de désinstallation peut réécrire sans risque ; il est donc resté tel quel. Retirez-en vous-même $INSTDIR."

LangString OldPathTooLong ${LANG_ENGLISH} "Your PATH is longer than this setup can safely rewrite, so it was left as it was. Remove $PathFolder, where kwc2hx was before, from it yourself."
LangString OldPathTooLong ${LANG_GERMAN} "Ihr PATH ist länger, als dieses Setup ihn sicher neu schreiben kann; er blieb daher, wie er war. Entfernen Sie $PathFolder, wo kwc2hx vorher war, selbst daraus."
LangString OldPathTooLong ${LANG_FRENCH} "Votre PATH est plus long que ce que ce programme d'installation peut réécrire sans risque ; il est donc resté tel quel. Retirez-en vous-même $PathFolder, où se trouvait kwc2hx auparavant."

LangString OldCommandLineRemoved ${LANG_ENGLISH} "The command line was removed from $R1, where an earlier setup had put it."
LangString OldCommandLineRemoved ${LANG_GERMAN} "Die Befehlszeile wurde aus $R1 entfernt, wohin ein früheres Setup sie gelegt hatte."
LangString OldCommandLineRemoved ${LANG_FRENCH} "La ligne de commande a été retirée de $R1, où une installation précédente l'avait mise."

LangString RestartHost ${LANG_ENGLISH} "The host is running and holds the old plug-in. The new plug-in is in place; restart the host to use it. The old one was renamed aside and is removed when you next log on."
LangString RestartHost ${LANG_GERMAN} "Der Host läuft und hält das alte Plug-in. Das neue Plug-in ist an seinem Platz; starten Sie den Host neu, um es zu verwenden. Das alte wurde umbenannt und wird bei Ihrer nächsten Anmeldung entfernt."
LangString RestartHost ${LANG_FRENCH} "L'hôte est en cours d'exécution et garde l'ancien module. Le nouveau module est en place ; redémarrez l'hôte pour l'utiliser. L'ancien a été renommé et sera supprimé à votre prochaine ouverture de session."

LangString UnRestartHost ${LANG_ENGLISH} "The host is running and holds the plug-in. It was renamed aside, so the host no longer loads it once you restart it, and it is removed when you next log on."
LangString UnRestartHost ${LANG_GERMAN} "Der Host läuft und hält das Plug-in. Es wurde umbenannt, sodass der Host es nach einem Neustart nicht mehr lädt, und wird bei Ihrer nächsten Anmeldung entfernt."
LangString UnRestartHost ${LANG_FRENCH} "L'hôte est en cours d'exécution et garde le module. Il a été renommé, l'hôte ne le chargera donc plus après son redémarrage, et il sera supprimé à votre prochaine ouverture de session."

LangString CannotReplace ${LANG_ENGLISH} "The plug-in in $PlugIns can be neither replaced nor renamed. Close the host and run this setup again."
LangString CannotReplace ${LANG_GERMAN} "Das Plug-in in $PlugIns kann weder ersetzt noch umbenannt werden. Schließen Sie den Host und starten Sie dieses Setup erneut."
LangString CannotReplace ${LANG_FRENCH} "Le module dans $PlugIns ne peut être ni remplacé ni renommé. Fermez l'hôte et relancez ce programme d'installation."

LangString UnCannotRemove ${LANG_ENGLISH} "The plug-in in $PlugIns can be neither removed nor renamed. Close the host and delete $PlugIns\kwc2hx.tpi yourself."
LangString UnCannotRemove ${LANG_GERMAN} "Das Plug-in in $PlugIns kann weder entfernt noch umbenannt werden. Schließen Sie den Host und löschen Sie $PlugIns\kwc2hx.tpi selbst."
LangString UnCannotRemove ${LANG_FRENCH} "Le module dans $PlugIns ne peut être ni supprimé ni renommé. Fermez l'hôte et supprimez vous-même $PlugIns\kwc2hx.tpi."

LangString FinishTitle ${LANG_ENGLISH} "kwc2hx is installed"
LangString FinishTitle ${LANG_GERMAN} "kwc2hx ist installiert"
LangString FinishTitle ${LANG_FRENCH} "kwc2hx est installé"

LangString FinishText ${LANG_ENGLISH} "The plug-in is in$\r$\n   $PlugIns$\r$\nand the host offers it the next time it starts.$\r$\n$\r$\nREADME.txt, beside kwc2hx.exe, says how to use both. Add/Remove Programs removes kwc2hx again."
LangString FinishText ${LANG_GERMAN} "Das Plug-in liegt in$\r$\n   $PlugIns$\r$\nund der Host bietet es bei seinem nächsten Start an.$\r$\n$\r$\nREADME.txt neben kwc2hx.exe sagt, wie Sie beide verwenden. Unter Programme hinzufügen/entfernen lässt sich kwc2hx wieder entfernen."
LangString FinishText ${LANG_FRENCH} "Le module est dans$\r$\n   $PlugIns$\r$\net l'hôte le propose à son prochain démarrage.$\r$\n$\r$\nREADME.txt, à côté de kwc2hx.exe, explique comment utiliser les deux. Ajout/Suppression de programmes retire kwc2hx."

LangString UnConfirmText ${LANG_ENGLISH} "This removes kwc2hx: the plug-in from $PlugIns and the command line from the folder below."
LangString UnConfirmText ${LANG_GERMAN} "Dies entfernt kwc2hx: das Plug-in aus $PlugIns und die Befehlszeile aus dem Ordner unten."
LangString UnConfirmText ${LANG_FRENCH} "Ceci supprime kwc2hx : le module de $PlugIns et la ligne de commande du dossier ci-dessous."

LangString UnConfirmFolder ${LANG_ENGLISH} "Folder:"
LangString UnConfirmFolder ${LANG_GERMAN} "Ordner:"
LangString UnConfirmFolder ${LANG_FRENCH} "Dossier :"
