; The setup program's own texts, in each of its languages. $PlugIns and $INSTDIR are filled in when
; the page is shown.

LangString WelcomeTitle ${LANG_ENGLISH} "kwc2hx ${VERSION}"
LangString WelcomeTitle ${LANG_GERMAN} "kwc2hx ${VERSION}"
LangString WelcomeTitle ${LANG_FRENCH} "kwc2hx ${VERSION}"

LangString WelcomeText ${LANG_ENGLISH} "kwc2hx converts the designs of the 3-D design application (the host) into Hangarix projects.$\r$\n$\r$\nThis setup installs, for you alone:$\r$\n$\r$\n- the plug-in kwc2hx.tpi into the host's plug-in folder$\r$\n   $PlugIns$\r$\n- the command line kwc2hx.exe into$\r$\n   $INSTDIR$\r$\n$\r$\nClose the host before you go on."
LangString WelcomeText ${LANG_GERMAN} "kwc2hx wandelt die Entwürfe der 3-D-Konstruktionsanwendung (des Hosts) in Hangarix-Projekte um.$\r$\n$\r$\nDieses Setup installiert nur für Sie:$\r$\n$\r$\n- das Plug-in kwc2hx.tpi in den Plug-in-Ordner des Hosts$\r$\n   $PlugIns$\r$\n- die Befehlszeile kwc2hx.exe nach$\r$\n   $INSTDIR$\r$\n$\r$\nSchließen Sie den Host, bevor Sie fortfahren."
LangString WelcomeText ${LANG_FRENCH} "kwc2hx convertit les conceptions de l'application de conception 3D (l'hôte) en projets Hangarix.$\r$\n$\r$\nCe programme d'installation installe, pour vous seul :$\r$\n$\r$\n- le module kwc2hx.tpi dans le dossier des modules de l'hôte$\r$\n   $PlugIns$\r$\n- la ligne de commande kwc2hx.exe dans$\r$\n   $INSTDIR$\r$\n$\r$\nFermez l'hôte avant de continuer."

LangString NoHostTitle ${LANG_ENGLISH} "The host was not found"
LangString NoHostTitle ${LANG_GERMAN} "Der Host wurde nicht gefunden"
LangString NoHostTitle ${LANG_FRENCH} "L'hôte est introuvable"

LangString NoHostSubtitle ${LANG_ENGLISH} "Nothing will be installed."
LangString NoHostSubtitle ${LANG_GERMAN} "Es wird nichts installiert."
LangString NoHostSubtitle ${LANG_FRENCH} "Rien ne sera installé."

LangString NoHostText ${LANG_ENGLISH} "The plug-in belongs into the PlugIns folder of the 3-D design application (the host), but the host's application folder is not known: its registry value HKEY_CURRENT_USER\${HOST_KEY}\${HOST_VALUE} is missing or names no folder.$\r$\n$\r$\nStart the host once so that it records its folder, then run this setup again, or name the folder on the command line:$\r$\n$\r$\n   kwc2hx-${VERSION}-setup.exe /HOSTDIR=C:\folder\of\the\host$\r$\n$\r$\nNothing has been installed. Press Cancel to leave."
LangString NoHostText ${LANG_GERMAN} "Das Plug-in gehört in den Ordner PlugIns der 3-D-Konstruktionsanwendung (des Hosts), aber der Anwendungsordner des Hosts ist nicht bekannt: sein Registrierungswert HKEY_CURRENT_USER\${HOST_KEY}\${HOST_VALUE} fehlt oder nennt keinen Ordner.$\r$\n$\r$\nStarten Sie den Host einmal, damit er seinen Ordner einträgt, und starten Sie dann dieses Setup erneut, oder nennen Sie den Ordner auf der Befehlszeile:$\r$\n$\r$\n   kwc2hx-${VERSION}-setup.exe /HOSTDIR=C:\Ordner\des\Hosts$\r$\n$\r$\nEs wurde nichts installiert. Klicken Sie auf Abbrechen, um das Setup zu beenden."
LangString NoHostText ${LANG_FRENCH} "Le module doit aller dans le dossier PlugIns de l'application de conception 3D (l'hôte), mais le dossier de l'application hôte est inconnu : sa valeur de registre HKEY_CURRENT_USER\${HOST_KEY}\${HOST_VALUE} manque ou ne désigne aucun dossier.$\r$\n$\r$\nDémarrez l'hôte une fois pour qu'il enregistre son dossier, puis relancez ce programme d'installation, ou indiquez le dossier sur la ligne de commande :$\r$\n$\r$\n   kwc2hx-${VERSION}-setup.exe /HOSTDIR=C:\dossier\de\l'hôte$\r$\n$\r$\nRien n'a été installé. Cliquez sur Annuler pour quitter."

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
LangString PathTooLong ${LANG_FRENCH} "Votre PATH est plus long que ce que ce programme d'installation peut réécrire sans risque ; il est donc resté tel quel. Pour appeler kwc2hx par son nom, ajoutez-y vous-même $INSTDIR."

LangString PathNotText ${LANG_ENGLISH} "Your PATH is not stored as text, so it was left as it was. To call kwc2hx by name, add $INSTDIR to it yourself."
LangString PathNotText ${LANG_GERMAN} "Ihr PATH ist nicht als Text gespeichert; er blieb daher, wie er war. Um kwc2hx beim Namen aufzurufen, fügen Sie $INSTDIR selbst hinzu."
LangString PathNotText ${LANG_FRENCH} "Votre PATH n'est pas enregistré comme texte ; il est donc resté tel quel. Pour appeler kwc2hx par son nom, ajoutez-y vous-même $INSTDIR."

LangString UnPathTooLong ${LANG_ENGLISH} "Your PATH is longer than this uninstaller can safely rewrite, so it was left as it was. Remove $INSTDIR from it yourself."
LangString UnPathTooLong ${LANG_GERMAN} "Ihr PATH ist länger, als dieses Deinstallationsprogramm ihn sicher neu schreiben kann; er blieb daher, wie er war. Entfernen Sie $INSTDIR selbst daraus."
LangString UnPathTooLong ${LANG_FRENCH} "Votre PATH est plus long que ce que ce programme de désinstallation peut réécrire sans risque ; il est donc resté tel quel. Retirez-en vous-même $INSTDIR."

LangString RestartHost ${LANG_ENGLISH} "The host is running and holds the old plug-in. The new plug-in is in place; restart the host to use it. The old one was renamed aside and is removed when you next log on."
LangString RestartHost ${LANG_GERMAN} "Der Host läuft und hält das alte Plug-in. Das neue Plug-in ist an seinem Platz; starten Sie den Host neu, um es zu verwenden. Das alte wurde umbenannt und wird bei Ihrer nächsten Anmeldung entfernt."
LangString RestartHost ${LANG_FRENCH} "L'hôte est en cours d'exécution et garde l'ancien module. Le nouveau module est en place ; redémarrez l'hôte pour l'utiliser. L'ancien a été renommé et sera supprimé à votre prochaine ouverture de session."

LangString UnRestartHost ${LANG_ENGLISH} "The host is running and holds the plug-in. It was renamed aside, so the host no longer loads it once you restart it, and it is removed when you next log on."
LangString UnRestartHost ${LANG_GERMAN} "Der Host läuft und hält das Plug-in. Es wurde umbenannt, sodass der Host es nach einem Neustart nicht mehr lädt, und wird bei Ihrer nächsten Anmeldung entfernt."
LangString UnRestartHost ${LANG_FRENCH} "L'hôte est en cours d'exécution et garde le module. Il a été renommé, l'hôte ne le chargera donc plus après son redémarrage, et il sera supprimé à votre prochaine ouverture de session."

LangString CannotReplace ${LANG_ENGLISH} "The plug-in in $PlugIns can be neither replaced nor renamed. Close the host and run this setup again."
LangString CannotReplace ${LANG_GERMAN} "Das Plug-in in $PlugIns kann weder ersetzt noch umbenannt werden. Schließen Sie den Host und starten Sie dieses Setup erneut."
LangString CannotReplace ${LANG_FRENCH} "Le module dans $PlugIns ne peut être ni remplacé ni renommé. Fermez l'hôte et relancez ce programme d'installation."

LangString FinishText ${LANG_ENGLISH} "kwc2hx ${VERSION} is installed. The host offers the plug-in the next time it starts; Add/Remove Programs removes kwc2hx again."
LangString FinishText ${LANG_GERMAN} "kwc2hx ${VERSION} ist installiert. Der Host bietet das Plug-in bei seinem nächsten Start an; unter Programme hinzufügen/entfernen lässt sich kwc2hx wieder entfernen."
LangString FinishText ${LANG_FRENCH} "kwc2hx ${VERSION} est installé. L'hôte propose le module à son prochain démarrage ; Ajout/Suppression de programmes retire kwc2hx."
